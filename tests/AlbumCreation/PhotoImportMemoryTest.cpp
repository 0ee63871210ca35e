// How much memory one photo's import holds at its peak, counted by allocation: this executable
// takes the place of malloc and its kin and keeps, across all threads, the bytes live in large
// blocks (photo-sized buffers, of QImage, QByteArray, libjpeg and OpenCV alike) and their peak.

#include "AlbumCreation/AlbumBuilderModel.h"
#include "AlbumCreation/NewPetPicturesViewMV.h"
#include "AlbumCreation/PickedPhoto.h"
#include "tests/Support/PhotoImportRoad.h"
#include "tests/Support/TestPhotos.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <malloc.h>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *block);
}

namespace {

constexpr size_t LargeBlock = 256 * 1024;
std::atomic<qint64> liveLarge{0};
std::atomic<qint64> peakLarge{0};

void counted(void *block, qint64 sign)
{
    if (!block)
        return;
    const size_t size = malloc_usable_size(block);
    if (size < LargeBlock)
        return;
    const qint64 now = liveLarge.fetch_add(sign * qint64(size)) + sign * qint64(size);
    qint64 peak = peakLarge.load();
    while (now > peak && !peakLarge.compare_exchange_weak(peak, now)) {
    }
}

} // namespace

extern "C" {
void *malloc(size_t size)
{
    void *block = __libc_malloc(size);
    counted(block, 1);
    return block;
}
void *calloc(size_t count, size_t size)
{
    void *block = __libc_calloc(count, size);
    counted(block, 1);
    return block;
}
void *realloc(void *block, size_t size)
{
    counted(block, -1);
    void *moved = __libc_realloc(block, size);
    counted(moved ? moved : (size ? block : nullptr), 1);
    return moved;
}
void free(void *block)
{
    counted(block, -1);
    __libc_free(block);
}
void *memalign(size_t alignment, size_t size)
{
    void *block = __libc_memalign(alignment, size);
    counted(block, 1);
    return block;
}
void *aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}
int posix_memalign(void **result, size_t alignment, size_t size)
{
    *result = memalign(alignment, size);
    return *result || !size ? 0 : ENOMEM;
}
}

using namespace Qt::StringLiterals;

namespace {

/// A photo-like picture: gradients, a disc and grain, so that JPEG has real work to do.
QImage photoLike(int width, int height, QImage::Format format)
{
    QImage photo(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x / 16 + (x * y) % 7) % 256, (y / 12) % 256, ((x + y) / 24) % 256);
    }
    QPainter painter(&photo);
    painter.setBrush(QColor(240, 200, 120));
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    painter.end();
    return photo.convertToFormat(format, Qt::ThresholdDither);
}

} // namespace

class PhotoImportMemoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void holdsOneFullSizeCopy_data();
    void holdsOneFullSizeCopy();
};

void PhotoImportMemoryTest::holdsOneFullSizeCopy_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("decodedBytes"); // the bitmap as the decoder makes it
    QTest::addColumn<qint64>("workingBytes"); // the bitmap at 32 bits a pixel
    // A phone's portrait stored on its side, the crop scaled out of it and turned.
    QTest::newRow("JPEG, orientation 6") << jpegWithOrientation(photoLike(4000, 3000, QImage::Format_RGB32), 6, 90)
                                         << qint64(4000 * 3000 * 4) << qint64(4000 * 3000 * 4);
    // Decoded at 64 bits a pixel, then halved in place.
    QTest::newRow("16-bit PNG with alpha") << encoded(photoLike(3000, 2400, QImage::Format_RGBA64), "PNG")
                                           << qint64(3000 * 2400 * 8) << qint64(3000 * 2400 * 4);
    // A few kilobytes that decode to 2 MB and work at 64 MB.
    QTest::newRow("1-bit PNG") << encoded(photoLike(4000, 4000, QImage::Format_Mono), "PNG")
                               << qint64(4000 * 4000 / 8) << qint64(4000 * 4000 * 4);
}

void PhotoImportMemoryTest::holdsOneFullSizeCopy()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, decodedBytes);
    QFETCH(qint64, workingBytes);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"photo"_s);
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
    }
    const qint64 fileBytes = file.size();
    file = {};

    AlbumBuilderModel album;
    NewPetPicturesViewMV page;
    page.setAlbum(&album);
    const qint64 idle = liveLarge.load();
    peakLarge.store(idle);
    QVERIFY(importThroughCrop(page, album, path));
    const qint64 peak = peakLarge.load() - idle;

    // One full-size copy (the larger of the decoded and the working bitmap; a conversion holds
    // both only from a smaller one), the file, the upright preview, the 1024 x 1024 crop twice
    // (scaled, then turned), and the cat-face detector's work on its image of at most 800 x 800
    // pixels (about 52 bytes a pixel: a fixed 34 MB at most, whatever the photo's size), which
    // runs beside the crop.
    constexpr qint64 side = NewPetPicturesViewMV::KeptSide;
    const qint64 preview = qint64(PickedPhoto::PreviewSide) * PickedPhoto::PreviewSide * 4;
    const qint64 detector = 34 << 20;
    const qint64 budget = std::max(decodedBytes, workingBytes) + (decodedBytes < workingBytes ? decodedBytes : 0)
        + fileBytes + preview + 2 * side * side * 4 + detector + (4 << 20);
    QVERIFY2(peak <= budget, qPrintable(u"peak %1 MB above idle, budget %2 MB"_s.arg(double(peak) / (1 << 20), 0, 'f', 1).arg(double(budget) / (1 << 20), 0, 'f', 1)));
    QCOMPARE(album.builder().inputImageItems.constFirst().uiImage->size(), QSize(side, side));
    // All of it is let go once the photo is in, the detector's work included.
    QTRY_VERIFY2(liveLarge.load() - idle <= side * side * 4 + (2 << 20),
                 qPrintable(u"%1 MB still held"_s.arg(double(liveLarge.load() - idle) / (1 << 20), 0, 'f', 1)));
}

QTEST_MAIN(PhotoImportMemoryTest)
#include "PhotoImportMemoryTest.moc"
