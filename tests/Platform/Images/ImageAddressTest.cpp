/*
 * Checks, row by row, how ImageAddress sorts a URL into a Source (file, resource, network or
 * refused) and which local path it gives. It also checks that cacheKey ignores the fragment but
 * not the query.
 */
#include "Platform/Images/ImageAddress.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registering Source as a metatype lets QTest hold it in a data column and hand it back through
// QFETCH.
Q_DECLARE_METATYPE(ImageAddress::Source)

class ImageAddressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsOnlyWhatItMay_data();
    void readsOnlyWhatItMay();
    void keysIgnoreFragments();
};

void ImageAddressTest::readsOnlyWhatItMay_data()
{
    using Source = ImageAddress::Source;
    QTest::addColumn<QString>("address");
    QTest::addColumn<Source>("source");
    QTest::addColumn<QString>("localPath");

    // The expected path is percent-decoded, so "a%20b" becomes "a b".
    QTest::newRow("file") << u"file:///data/a%20b.jpg"_s << Source::file << u"/data/a b.jpg"_s;
    QTest::newRow("file on localhost") << u"file://localhost/data/a.jpg"_s << Source::file << u"/data/a.jpg"_s;
    QTest::newRow("file on another host") << u"file://server/share/a.jpg"_s << Source::refused << QString();
    // A qrc URL maps to Qt's resource form, so "qrc:/images/a.png" is expected to give
    // ":/images/a.png".
    QTest::newRow("resource") << u"qrc:/images/a.png"_s << Source::resource << u":/images/a.png"_s;
    QTest::newRow("resource with a host") << u"qrc://host/images/a.png"_s << Source::refused << QString();
    QTest::newRow("https") << u"https://images.example/a.jpg?token=t"_s << Source::network << QString();
    QTest::newRow("https without host") << u"https:///a.jpg"_s << Source::refused << QString();
    // Plain http is expected only for localhost, names ending in ".localhost", 127.x addresses and
    // ::1. The rows after it expect other hosts, look-alike names and private-network addresses to
    // be refused.
    QTest::newRow("http on localhost") << u"http://localhost:8080/a.jpg"_s << Source::network << QString();
    QTest::newRow("http on a .localhost name") << u"http://cloud.localhost/a.jpg"_s << Source::network << QString();
    QTest::newRow("http on loopback") << u"http://127.0.0.2/a.jpg"_s << Source::network << QString();
    QTest::newRow("http on IPv6 loopback") << u"http://[::1]/a.jpg"_s << Source::network << QString();
    QTest::newRow("http elsewhere") << u"http://images.example/a.jpg"_s << Source::refused << QString();
    QTest::newRow("http on a look-alike") << u"http://localhost.example/a.jpg"_s << Source::refused << QString();
    QTest::newRow("http on the local network") << u"http://192.168.1.2/a.jpg"_s << Source::refused << QString();
    QTest::newRow("ftp") << u"ftp://127.0.0.1/a.jpg"_s << Source::refused << QString();
    QTest::newRow("data") << u"data:image/png;base64,AAAA"_s << Source::refused << QString();
    QTest::newRow("relative") << u"images/a.jpg"_s << Source::refused << QString();
    // A default QString makes an empty QUrl, which must be refused with no local path.
    QTest::newRow("empty") << QString() << Source::refused << QString();
}

void ImageAddressTest::readsOnlyWhatItMay()
{
    QFETCH(QString, address);
    QFETCH(ImageAddress::Source, source);
    QFETCH(QString, localPath);
    // In StrictMode a malformed address becomes an invalid URL instead of being corrected, so each
    // row is tested as written.
    const ImageAddress image(QUrl(address, QUrl::StrictMode));
    QCOMPARE(image.source(), source);
    QCOMPARE(image.localPath(), localPath);
}

void ImageAddressTest::keysIgnoreFragments()
{
    const ImageAddress plain(QUrl(u"https://images.example/a/b.jpg?size=2"_s));
    // Adding "#top" must keep the same key, while size=2 against size=3 must give different keys.
    QCOMPARE(ImageAddress(QUrl(u"https://images.example/a/b.jpg?size=2#top"_s)).cacheKey(), plain.cacheKey());
    QVERIFY(ImageAddress(QUrl(u"https://images.example/a/b.jpg?size=3"_s)).cacheKey() != plain.cacheKey());
}

QTEST_GUILESS_MAIN(ImageAddressTest)
#include "ImageAddressTest.moc"
