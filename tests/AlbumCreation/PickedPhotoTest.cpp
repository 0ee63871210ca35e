/*
 * Checks PickedPhoto's upright cropping, previews and decoding against DecodedPhoto::oriented(),
 * which turns the whole stored bitmap, taken as the reference. The coordinates image makes every
 * pixel name its own source position, so any wrong mapping of a crop shows as a wrong colour. The
 * quadrants image gives four solid areas whose place after turning can be checked by sampling. The
 * crop test runs once for each of the eight QImageIOHandler transformations, and the decode tests
 * feed encoded images through PhotoDecoder.
 */
#include "AlbumCreation/PickedPhoto.h"
#include "tests/Support/TestPhotos.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using Transformations = QImageIOHandler::Transformations;

namespace {

/// Pixel (x, y) has red x and green y: every pixel says where it came from.
QImage coordinates(int width, int height)
{
    // Each channel holds 0 to 255, so pixels stay distinct only while both sides are at most 256;
    // 40 by 24 is well inside that.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x, y, 0));
    return image;
}

/// Four quadrants: red, green (top), blue, white (bottom).
QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    // The right and bottom parts take width - width / 2 so that odd sizes are fully covered, for
    // example 5 wide gives 2 left and 3 right.
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::white);
    return image;
}

QImage rgb(const QImage &image)
{
    // Brings both sides to one format so that the comparisons below look at pixels alone, not at
    // how each image is stored.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class PickedPhotoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cropsTheUprightSquare_data();
    void cropsTheUprightSquare();
    void previewIsUprightAndSmall();
    void decodesATurnedJpeg();
    void decodesIntoTheWorkingFormat_data();
    void decodesIntoTheWorkingFormat();
};

void PickedPhotoTest::cropsTheUprightSquare_data()
{
    // Stored as int and cast back to Transformations in the test function.
    QTest::addColumn<int>("transformation");
    using T = QImageIOHandler;
    QTest::newRow("none") << int(T::TransformationNone);
    QTest::newRow("mirror") << int(T::TransformationMirror);
    QTest::newRow("flip") << int(T::TransformationFlip);
    QTest::newRow("half turn") << int(T::TransformationRotate180);
    QTest::newRow("quarter turn") << int(T::TransformationRotate90);
    QTest::newRow("quarter turn, mirrored") << int(T::TransformationMirrorAndRotate90);
    QTest::newRow("quarter turn, flipped") << int(T::TransformationFlipAndRotate90);
    QTest::newRow("three quarters") << int(T::TransformationRotate270);
}

void PickedPhotoTest::cropsTheUprightSquare()
{
    QFETCH(int, transformation);
    // The photo is 40 by 24, so the four rows with a quarter turn give an upright 24 by 40.
    const DecodedPhoto photo{coordinates(40, 24), Transformations(transformation)};
    const QImage upright = photo.oriented();
    // uprightSize must agree with the size of the really turned image, without turning anything
    // itself.
    QCOMPARE(PickedPhoto::uprightSize(photo), upright.size());

    // Only the square is cut and turned, yet it is the same square of the upright photo.
    const QSize size = upright.size();
    // The side is 24 in every row, whichever way the photo ends up.
    const int side = std::min(size.width(), size.height());
    // A full square at the origin, a 7 by 7 in the bottom-right corner, and an 11 by 11 away from
    // both edges.
    for (const QRect &rect : {QRect(0, 0, side, side), QRect(size.width() - 7, size.height() - 7, 7, 7),
                              QRect(3, 5, 11, 11)}) {
        const QImage square = PickedPhoto::cropUpright(photo, rect);
        QCOMPARE(square.size(), rect.size());
        QCOMPARE(rgb(square), rgb(upright.copy(rect)));
    }
    // Scaled as it is cut, straight out of the stored bitmap: the same square, smaller.
    const QRect rect(2, 1, 20, 20);
    // The third argument is the wanted side: here the 20-pixel square comes out at 10.
    const QImage small = PickedPhoto::cropUpright(photo, rect, 10);
    QCOMPARE(small.size(), QSize(10, 10));
    const QImage reference = upright.copy(rect).scaled(10, 10, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (const QPoint &at : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 9), QPoint(9, 9), QPoint(4, 6)}) {
        const QColor got = small.pixelColor(at);
        const QColor want = reference.pixelColor(at);
        // Allows a difference of 1 for rounding between scaling while cutting and scaling
        // afterwards. Blue is always 0 here, so only red and green are checked.
        QVERIFY2(std::abs(got.red() - want.red()) <= 1 && std::abs(got.green() - want.green()) <= 1,
                 qPrintable(u"%1 at (%2, %3), not %4"_s.arg(got.name()).arg(at.x()).arg(at.y()).arg(want.name())));
    }
    // Asking for 40 from a 20-pixel square still gives 20.
    QCOMPARE(PickedPhoto::cropUpright(photo, rect, 40).size(), rect.size());             // never enlarged
    // This square reaches one pixel past the right edge, so the result is null rather than
    // clipped.
    QVERIFY(PickedPhoto::cropUpright(photo, QRect(size.width() - 5, 0, 6, 6)).isNull()); // leaves the photo
    QVERIFY(PickedPhoto::cropUpright(photo, QRect()).isNull());
    QVERIFY(PickedPhoto::cropUpright(DecodedPhoto{}, QRect(0, 0, 1, 1)).isNull());
}

void PickedPhotoTest::previewIsUprightAndSmall()
{
    // A portrait photo stored on its side, as phones keep them.
    const DecodedPhoto photo{quadrants(4000, 3000), QImageIOHandler::TransformationRotate90};
    const QImage preview = PickedPhoto::uprightPreview(photo);
    // Upright, the photo is 3000 by 4000. The longer side becomes 2048 and the other follows: 3000
    // × 2048 / 4000 = 1536.
    QCOMPARE(preview.size(), QSize(1536, 2048));
    const QImage upright = photo.oriented();
    for (const QPointF &at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
        // Samples the middle of each quadrant at the same relative position in both images, so the
        // colours must match exactly.
        QCOMPARE(preview.pixelColor(int(at.x() * preview.width()), int(at.y() * preview.height())),
                 upright.pixelColor(int(at.x() * upright.width()), int(at.y() * upright.height())));
    }
    // A small photo is turned, never enlarged.
    QCOMPARE(PickedPhoto::uprightPreview(DecodedPhoto{quadrants(30, 20), QImageIOHandler::TransformationRotate90}).size(),
             QSize(20, 30));
    QVERIFY(PickedPhoto::uprightPreview(DecodedPhoto{}).isNull());
}

void PickedPhotoTest::decodesATurnedJpeg()
{
    // JPEG orientation 6 is decoded as TransformationRotate90.
    const PickedPhoto picked = PickedPhoto::decode(PhotoDecoder(), jpegWithOrientation(quadrants(64, 48), 6));
    QCOMPARE(picked.photo.bitmap.size(), QSize(64, 48)); // as stored
    QCOMPARE(picked.photo.transformation, Transformations(QImageIOHandler::TransformationRotate90));
    QCOMPARE(picked.preview.size(), QSize(48, 64));
    // Upright, the red quadrant (stored top left) is at the top right.
    const QColor topRight = picked.preview.pixelColor(40, 8);
    // (40, 8) lies in the right half and top quarter of the 48 by 64 preview. The loose thresholds
    // allow for JPEG loss.
    QVERIFY2(topRight.red() > 200 && topRight.green() < 60 && topRight.blue() < 60, qPrintable(topRight.name()));
}

void PickedPhotoTest::decodesIntoTheWorkingFormat_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("working");
    // Formats Qt's smooth scale would first convert whole, and 16 bits a channel.
    QTest::newRow("1 bit") << int(QImage::Format_Mono) << int(QImage::Format_RGB32);
    QTest::newRow("palette") << int(QImage::Format_Indexed8) << int(QImage::Format_RGB32);
    QTest::newRow("grey") << int(QImage::Format_Grayscale8) << int(QImage::Format_RGB32);
    // Only formats with alpha become premultiplied; every other row expects RGB32.
    QTest::newRow("alpha") << int(QImage::Format_ARGB32) << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("16 bits") << int(QImage::Format_RGBX64) << int(QImage::Format_RGB32);
    QTest::newRow("16 bits, alpha") << int(QImage::Format_RGBA64) << int(QImage::Format_ARGB32_Premultiplied);
}

void PickedPhotoTest::decodesIntoTheWorkingFormat()
{
    QFETCH(int, stored);
    QFETCH(int, working);
    // The expected pixels are those of the converted picture, not of the coloured quadrants, since
    // 1-bit and grey formats lose the colours.
    QImage picture = quadrants(64, 48).convertToFormat(QImage::Format(stored), Qt::ThresholdDither);
    const PickedPhoto picked = PickedPhoto::decode(PhotoDecoder(), encoded(picture, "PNG"));
    QCOMPARE(picked.photo.bitmap.format(), QImage::Format(working));
    QCOMPARE(rgb(picked.photo.bitmap), rgb(picture));
}

QTEST_GUILESS_MAIN(PickedPhotoTest)
#include "PickedPhotoTest.moc"
