/*
 * Checks Orbanix's free helpers against fixed expected values: the app's version text built from
 * bundle info, the support mail link, turning an image to an orientation, and stretching an image
 * to a size. Each test builds its inputs in place, with no files and no shared state.
 */
#include "Orbanix/Utilities.h"

#include <QTest>

using namespace Qt::StringLiterals;

class UtilitiesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appInfo_data();
    void appInfo();
    void supportMail_data();
    void supportMail();
    void fixedOrientation();
    void resized();
};

void UtilitiesTest::appInfo_data()
{
    QTest::addColumn<QVariantMap>("info");
    QTest::addColumn<QString>("text");
    // The text is the name, the short version, then the build number in parentheses.
    QTest::newRow("all three") << QVariantMap{{u"CFBundleName"_s, u"Quovix"_s},
                                              {u"CFBundleShortVersionString"_s, u"2.1"_s},
                                              {u"CFBundleVersion"_s, u"45"_s}}
                               << u"Quovix 2.1 (45)"_s;
    // Missing keys leave each piece empty, so only the separators remain.
    QTest::newRow("none") << QVariantMap{} << u"  ()"_s;
    // A value that is not a string counts as missing.
    QTest::newRow("number is not a text") << QVariantMap{{u"CFBundleName"_s, 3}} << u"  ()"_s;
}

void UtilitiesTest::appInfo()
{
    QFETCH(QVariantMap, info);
    QFETCH(QString, text);
    QCOMPARE(Orbanix::appInfo(Bundle(u"x"_s, info)), text);
}

void UtilitiesTest::supportMail_data()
{
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("userText");
    QTest::addColumn<QByteArray>("link");

    QTest::newRow("plain")
        << u"Quovix"_s << u"u1 album a1"_s
        << QByteArray("mailto:help@x.test?subject=Quovix%20Support&body=Please%20explain%20what%20your%20are%20"
                      "experiencing%0AQuovix%202.1%20(45)%20%7C%2017.2%20%7C%20iPhone%20%7C%20u1%20album%20a1");
    // Inside a value, "&", "=" and "?" are escaped so they cannot add or change mail fields.
    QTest::newRow("query syntax in values")
        << u"A&B"_s << u"x=1?&cc=evil@x.test"_s
        << QByteArray("mailto:help@x.test?subject=A%26B%20Support&body=Please%20explain%20what%20your%20are%20"
                      "experiencing%0AQuovix%202.1%20(45)%20%7C%2017.2%20%7C%20iPhone%20%7C%20"
                      "x%3D1%3F%26cc%3Devil@x.test");
}

void UtilitiesTest::supportMail()
{
    QFETCH(QString, appName);
    QFETCH(QString, userText);
    QFETCH(QByteArray, link);
    DeviceInfo device{u"iPhone"_s, u"Phone"_s, u"iOS"_s, u"17.2"_s};
    const auto url = Orbanix::supportMailURL(u"help@x.test"_s, appName, u"Quovix 2.1 (45)"_s, userText, device);
    QVERIFY(url);
    QCOMPARE(url->toEncoded(), link);
    QCOMPARE(url->scheme(), u"mailto"_s);
    // The mail has exactly the two fields.
    const QStringList fields = QString::fromUtf8(url->query(QUrl::FullyEncoded).toUtf8()).split(u'&');
    QCOMPARE(fields.size(), 2);
}

void UtilitiesTest::fixedOrientation()
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    // Up returns an image that shares the same pixel buffer, so no copy is made.
    QCOMPARE(Orbanix::fixedOrientation(image, Orbanix::ImageOrientation::Up).constBits(), image.constBits());
    // Left turns the image a quarter, swapping its width and height.
    const QImage left = Orbanix::fixedOrientation(image, Orbanix::ImageOrientation::Left);
    QCOMPARE(left.size(), QSize(2, 4));
    // Down turns it half way, so the red corner of the 4×2 image moves from (0, 0) to (3, 1).
    const QImage down = Orbanix::fixedOrientation(image, Orbanix::ImageOrientation::Down);
    QCOMPARE(down.pixel(3, 1), qRgb(255, 0, 0));
    // UpMirrored only flips left to right, so red moves to (3, 0).
    const QImage mirrored = Orbanix::fixedOrientation(image, Orbanix::ImageOrientation::UpMirrored);
    QCOMPARE(mirrored.pixel(3, 0), qRgb(255, 0, 0));
}

void UtilitiesTest::resized()
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The 10×10 image is stretched to exactly 100×50, so the aspect ratio is not kept; a blue
    // bottom-right pixel shows the fill reaches the edges.
    const QImage out = Orbanix::resizedImage(image, QSizeF(100, 50));
    QCOMPARE(out.size(), QSize(100, 50));
    QCOMPARE(out.pixelColor(99, 49), QColor(Qt::blue));
}

QTEST_GUILESS_MAIN(UtilitiesTest)
#include "UtilitiesTest.moc"
