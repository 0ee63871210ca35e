/*
 * Tests ImageDiskCache's byte bound and its file naming. Writes add entries and reads refresh
 * them. A write that would go past the bound drops the least recently used entries, and an entry
 * bigger than the whole bound is not kept. File names come from a hash of the key, so keys cannot
 * reach outside the folder.
 */
#include "Platform/Images/ImageDiskCache.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Moves the file's modification time back by the given seconds, so the test sets how old entries
// are without sleeping.
void age(const QString &path, int seconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime));
}
} // namespace

class ImageDiskCacheTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsTheRecentlyUsedWithinItsBound();
    void namesFilesByHashOnly();
};

void ImageDiskCacheTest::keepsTheRecentlyUsedWithinItsBound()
{
    QTemporaryDir dir;
    const ImageDiskCache cache(dir.filePath(u"images"_s), 250);
    const QByteArray hundred(100, 'a');
    cache.write(u"old"_s, hundred);
    cache.write(u"used"_s, hundred);
    age(cache.filePath(u"old"_s), 300);
    age(cache.filePath(u"used"_s), 200);
    // With a bound of 250 and two 100-byte entries, this read makes "used" the newest. Writing
    // "new" would reach 300, so only "old" is dropped, leaving 200 bytes.
    QCOMPARE(cache.read(u"used"_s).value_or(QByteArray()), hundred); // now the newest

    cache.write(u"new"_s, hundred);
    QVERIFY(!cache.read(u"old"_s));
    QVERIFY(cache.read(u"used"_s));
    QVERIFY(cache.read(u"new"_s));
    QCOMPARE(cache.totalBytes(), 200);

    // An entry larger than the whole cache is not kept at all.
    cache.write(u"huge"_s, QByteArray(251, 'b'));
    QVERIFY(!cache.read(u"huge"_s));
    QCOMPARE(cache.totalBytes(), 200);

    cache.clear();
    QCOMPARE(cache.totalBytes(), 0);
}

void ImageDiskCacheTest::namesFilesByHashOnly()
{
    QTemporaryDir dir;
    const ImageDiskCache cache(dir.path(), 1000);
    // The key tries to climb out of the folder, yet the file must sit directly in it and its name
    // must not hold the key.
    const QString path = cache.filePath(u"../../etc/passwd"_s);
    QCOMPARE(QFileInfo(path).path(), dir.path());
    QVERIFY(!path.contains(u"passwd"_s));
}

QTEST_GUILESS_MAIN(ImageDiskCacheTest)
#include "ImageDiskCacheTest.moc"
