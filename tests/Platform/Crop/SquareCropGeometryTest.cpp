/*
 * Tests SquareCropGeometry, which keeps a square crop of an image in pixels and relates it to a
 * square box on screen. The tests cover the starting centred square, panning and zooming clamped
 * to the image, the image rectangle drawn under the box, the cropBox helper that fits a square
 * into a view with a margin, and behaviour with an empty image. A synthetic image whose pixels
 * encode their own coordinates lets the crop test read exactly which source pixels were copied.
 */
#include "Platform/Crop/SquareCropGeometry.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

/// Each pixel tells where it is: red = x, green = y.
QImage coordinates(QSize size)
{
    // Colour channels hold 0–255, so the coordinates read back exactly only for images up to 256
    // pixels a side. The images here are 200×120 and 4×4.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, 0));
    return image;
}

QPoint origin(const QImage &cropped, QPoint at = {})
{
    // Reads back the source coordinates stored in a cropped pixel's red and green channels.
    const QRgb pixel = cropped.pixel(at);
    return {qRed(pixel), qGreen(pixel)};
}

// The box's centre is (160, 160) and its top-left corner is (10, 10). Several expected values
// below are traced from these.
const QRectF box(10, 10, 300, 300); // a 300-point crop box on screen

} // namespace

class SquareCropGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithTheLargestCentredSquare_data();
    void startsWithTheLargestCentredSquare();
    void cropsTheKnownPixels();
    void panningMovesTheSquareAndStopsAtTheEdges();
    void zoomKeepsTheAnchoredPointAndItsLimits();
    void drawsTheImageUnderTheBox();
    void cropBoxIsTheLargestCentredSquare();
    void withoutAnImageNothingHappens();
};

void SquareCropGeometryTest::startsWithTheLargestCentredSquare_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("landscape") << QSize(200, 120) << QRect(40, 0, 120, 120);
    QTest::newRow("portrait") << QSize(120, 200) << QRect(0, 40, 120, 120);
    QTest::newRow("square, whole") << QSize(64, 64) << QRect(0, 0, 64, 64);
    // (101 − 100) / 2 = 0.5, which rounds to x = 1.
    QTest::newRow("odd difference") << QSize(101, 100) << QRect(1, 0, 100, 100); // half a pixel rounds right
    QTest::newRow("one pixel") << QSize(1, 1) << QRect(0, 0, 1, 1);
    // A 1×500 image gives a side of 1 and y = (500 − 1) / 2 = 249.5, which rounds to 250.
    QTest::newRow("a line") << QSize(1, 500) << QRect(0, 250, 1, 1);
}

void SquareCropGeometryTest::startsWithTheLargestCentredSquare()
{
    QFETCH(QSize, image);
    QFETCH(QRect, expected);
    const SquareCropGeometry geometry(image);
    QCOMPARE(geometry.cropRect(), expected);
    QCOMPARE(geometry.zoom(), 1.0);
}

void SquareCropGeometryTest::cropsTheKnownPixels()
{
    const QImage image = coordinates({200, 120});
    SquareCropGeometry geometry(image.size());
    // Zoom 2 halves the 120-pixel side to 60. Image centre (100, 60) stays under the box centre,
    // so the top-left is (100 − 30, 60 − 30) = (70, 30).
    geometry.zoomBy(2, box.center(), box);
    QCOMPARE(geometry.cropRect(), QRect(70, 30, 60, 60));
    const QImage cropped = SquareCropGeometry::crop(image, geometry.cropRect());
    QCOMPARE(cropped.size(), QSize(60, 60));
    QCOMPARE(origin(cropped), QPoint(70, 30));
    // Pixel (59, 59) of the crop came from (70 + 59, 30 + 59). So crop copies an exact 60×60 block
    // with no scaling.
    QCOMPARE(origin(cropped, {59, 59}), QPoint(129, 89));
}

void SquareCropGeometryTest::panningMovesTheSquareAndStopsAtTheEdges()
{
    SquareCropGeometry geometry(QSize(200, 120));
    // 300 points show 120 pixels: a drag of 50 points to the right brings 20 pixels in from the left.
    geometry.pan({50, 0}, box.width());
    QCOMPARE(geometry.cropRect(), QRect(20, 0, 120, 120));
    geometry.pan({0, 80}, box.width()); // nothing above the image to show
    QCOMPARE(geometry.cropRect(), QRect(20, 0, 120, 120));
    // A drag far past the left edge clamps x at 0.
    geometry.pan({1000, 0}, box.width());
    QCOMPARE(geometry.cropRect(), QRect(0, 0, 120, 120));
    // x clamps at 200 − 120 = 80. y stays 0 because the square already spans the full height.
    geometry.pan({-1000, -1000}, box.width());
    QCOMPARE(geometry.cropRect(), QRect(80, 0, 120, 120));
    // Reset returns to zoom 1 and the centred square from the constructor.
    geometry.reset();
    QCOMPARE(geometry.cropRect(), QRect(40, 0, 120, 120));
}

void SquareCropGeometryTest::zoomKeepsTheAnchoredPointAndItsLimits()
{
    SquareCropGeometry geometry(QSize(200, 120));
    // The image pixel under the box's top-left corner, (40, 0), stays there.
    geometry.zoomBy(2, box.topLeft(), box);
    // The box's top-left corner shows pixel (40, 0) before and after the zoom. So the halved
    // 60-pixel square keeps its top-left corner at (40, 0).
    QCOMPARE(geometry.cropRect(), QRect(40, 0, 60, 60));
    QCOMPARE(geometry.zoom(), 2.0);

    // A 120-pixel square shown at the maximum zoom is 12 pixels wide, so 120 / MaximumZoom = 12.
    geometry.zoomBy(100, box.center(), box);
    QCOMPARE(geometry.zoom(), SquareCropGeometry::MaximumZoom);
    QCOMPARE(geometry.cropRect().size(), QSize(12, 12));

    geometry.zoomBy(0.001, box.center(), box); // zooming out stops at the largest square, inside
    QCOMPARE(geometry.zoom(), 1.0);
    QCOMPARE(geometry.cropRect().size(), QSize(120, 120));
    QVERIFY(QRect(0, 0, 200, 120).contains(geometry.cropRect()));

    // The copy and QCOMPARE show that NaN, zero and negative factors leave every part of the
    // geometry unchanged.
    const SquareCropGeometry before = geometry;
    geometry.zoomBy(std::numeric_limits<qreal>::quiet_NaN(), box.center(), box);
    geometry.zoomBy(0, box.center(), box);
    geometry.zoomBy(-2, box.center(), box);
    QCOMPARE(geometry, before);
}

void SquareCropGeometryTest::drawsTheImageUnderTheBox()
{
    SquareCropGeometry geometry(QSize(200, 120));
    // 2.5 points a pixel; the image's centre (100, 60) lies on the box's centre (160, 160).
    QCOMPARE(geometry.imageRect(box), QRectF(-90, 10, 500, 300));
    geometry.zoomBy(2, box.center(), box);
    // At zoom 2 the 60-pixel crop fills 300 points, 5 points a pixel, so the image is 1000×600.
    // The crop's corner (70, 30) lies on the box corner (10, 10), giving 10 − 70 × 5 = −340 and 10
    // − 30 × 5 = −140.
    QCOMPARE(geometry.imageRect(box), QRectF(-340, -140, 1000, 600));
}

void SquareCropGeometryTest::cropBoxIsTheLargestCentredSquare()
{
    // The side is the shorter length less both margins: 390 − 2 × 16 = 358. It is centred on the
    // longer length: (844 − 358) / 2 = 243.
    QCOMPARE(SquareCropGeometry::cropBox({390, 844}, 16), QRectF(16, 243, 358, 358));
    QCOMPARE(SquareCropGeometry::cropBox({844, 390}, 16), QRectF(243, 16, 358, 358));
    // When the margins leave no room (20 − 32 < 0), the result is an empty square at the view's
    // centre, (10, 10).
    QCOMPARE(SquareCropGeometry::cropBox({20, 20}, 16), QRectF(10, 10, 0, 0));
}

void SquareCropGeometryTest::withoutAnImageNothingHappens()
{
    // A zero width makes the geometry empty: pan and zoom do nothing, and both rectangles stay
    // null. crop gives a null image for a null image or for an empty rectangle.
    SquareCropGeometry geometry(QSize(0, 50));
    QVERIFY(geometry.isEmpty());
    geometry.pan({10, 10}, 300);
    geometry.zoomBy(2, {}, box);
    QCOMPARE(geometry.cropRect(), QRect());
    QCOMPARE(geometry.imageRect(box), QRectF());
    QVERIFY(SquareCropGeometry::crop(QImage(), QRect(0, 0, 5, 5)).isNull());
    QVERIFY(SquareCropGeometry::crop(coordinates({4, 4}), QRect()).isNull());
}

QTEST_GUILESS_MAIN(SquareCropGeometryTest)
#include "SquareCropGeometryTest.moc"
