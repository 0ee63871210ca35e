/*
 * Tests PixelGridFeaturePrinter and FeaturePrint::distance. Equal pixels must give distance
 * exactly 0, whatever the file format or pixel format, while any pixel change, even one level in
 * one pixel, must give a positive distance. It also checks symmetry, agreement across threads, and
 * the size of a print at 32 by 32 by 4 values. Further checks cover errors for an empty image or
 * mismatched prints, and the floor used when two vectors agree but their pixel digests differ.
 * Test images come from scene, withPixel, uniform and reencoded.
 */
#include "Platform/Errors/ServiceError.h"
#include "Platform/Vision/PixelGridFeaturePrinter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtConcurrent>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

/// A photo-like fixture: a gradient with a disc and some seeded noise.
QImage scene(QSize size, quint32 seed = 7)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, size.width(), size.height());
    fill.setColorAt(0, QColor(20, 60, 160));
    fill.setColorAt(1, QColor(240, 200, 90));
    painter.fillRect(image.rect(), fill);
    painter.setBrush(QColor(200, 40, 40));
    painter.drawEllipse(QRectF(size.width() * 0.3, size.height() * 0.3, size.width() * 0.4, size.height() * 0.4));
    painter.end();
    // A seeded generator repeats its sequence, so equal arguments give identical images.
    QRandomGenerator random(seed);
    // About one pixel in twenty gets noise, e.g. 540 of the 10,800 pixels in 120 by 90; a pixel
    // may be hit more than once.
    for (int i = 0; i < size.width() * size.height() / 20; ++i)
        image.setPixel(random.bounded(size.width()), random.bounded(size.height()), random.generate() | 0xff000000);
    return image;
}

QImage reencoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A quality of -1 leaves the format's default; the result is the decoded bytes, so lossy
    // formats change pixels.
    image.save(&buffer, format, quality);
    return QImage::fromData(bytes);
}

QImage withPixel(QImage image, QPoint at, int redDelta)
{
    QColor colour = image.pixelColor(at);
    // The clamp keeps red within 0 to 255, so adding 1 to a pixel already at 255 leaves it
    // unchanged.
    colour.setRed(std::clamp(colour.red() + redDelta, 0, 255));
    image.setPixelColor(at, colour);
    return image;
}

QImage uniform(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

float distance(const QImage &a, const QImage &b)
{
    const PixelGridFeaturePrinter printer;
    // Both prints come from one printer.
    return printer.featurePrint(a).distance(printer.featurePrint(b));
}

} // namespace

class FeaturePrintTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void distances_data();
    void distances();
    void oneLevelInALargePhotoIsNotTheSame();
    void sameOnEveryThread();
    void printsOfOtherKindsDoNotCompare();
    void emptyImageIsAnError();
    void samplePhotoEditedIsNotTheSame();
};

void FeaturePrintTest::distances_data()
{
    QTest::addColumn<QImage>("a");
    QTest::addColumn<QImage>("b");
    QTest::addColumn<bool>("same");

    const QImage photo = scene({120, 90});
    const QImage png = reencoded(photo, "PNG");
    QTest::newRow("same bytes decoded twice") << reencoded(png, "PNG") << reencoded(png, "PNG") << true;
    QTest::newRow("same pixels, PNG and BMP files") << png << reencoded(photo, "BMP") << true;
    // RGBA64 holds 16 bits per channel, and converting 8-bit values into it loses nothing, so the
    // pixels stay equal.
    QTest::newRow("same pixels, other pixel formats") << photo << photo.convertToFormat(QImage::Format_RGBA64) << true;
    // Grey 77 in 8-bit grey and (77, 77, 77) in RGB are the same pixels stored two ways.
    QTest::newRow("grey pixels, 8-bit grey and RGB") << uniform({9, 9}, QColor(77, 77, 77), QImage::Format_Grayscale8)
                                                     << uniform({9, 9}, QColor(77, 77, 77)) << true;
    QTest::newRow("uniform, identical") << uniform({50, 50}, Qt::white) << uniform({50, 50}, Qt::white) << true;

    QTest::newRow("one pixel one level redder") << photo << withPixel(photo, {5, 5}, 1) << false;
    // JPEG at quality 95 is still lossy, so the decoded pixels differ a little and the distance
    // must be positive.
    QTest::newRow("re-encoded as JPEG") << photo << reencoded(photo, "JPEG", 95) << false;
    QTest::newRow("slightly brighter") << photo << withPixel(withPixel(photo, {60, 40}, 8), {61, 40}, 8) << false;
    QTest::newRow("uniform, other colours") << uniform({50, 50}, Qt::black) << uniform({50, 50}, Qt::white) << false;
    QTest::newRow("uniform, other sizes") << uniform({50, 50}, Qt::gray) << uniform({51, 50}, Qt::gray) << false;
    QTest::newRow("tiny images") << uniform({1, 1}, Qt::red) << uniform({2, 3}, Qt::red) << false;
    QTest::newRow("mirrored") << photo << photo.mirrored(true, false) << false;
    // Fully transparent pixels whose hidden colour differs still count as different pixels.
    QTest::newRow("transparent, hidden colour differs") << uniform({4, 4}, QColor(255, 0, 0, 0), QImage::Format_ARGB32)
                                                        << uniform({4, 4}, QColor(0, 0, 255, 0), QImage::Format_ARGB32) << false;
}

void FeaturePrintTest::distances()
{
    QFETCH(QImage, a);
    QFETCH(QImage, b);
    QFETCH(bool, same);
    const float ab = distance(a, b);
    const float ba = distance(b, a);
    QVERIFY(std::isfinite(ab));
    QCOMPARE(ab, ba); // symmetric bit for bit
    if (same)
        QCOMPARE(ab, 0.0f);
    else
        QVERIFY2(ab > 0, qPrintable(QString::number(ab)));
    // Every image must be at distance exactly 0 from itself.
    QCOMPARE(distance(a, a), 0.0f);
}

void FeaturePrintTest::oneLevelInALargePhotoIsNotTheSame()
{
    // One level of one pixel among 6 million vanishes in the averages: still not the same picture.
    const QImage photo = uniform({3000, 2000}, QColor(90, 120, 200));
    // The distance must be positive yet under 1e-4, so the change registers without being blown
    // up.
    const float d = distance(photo, withPixel(photo, {1500, 1000}, 1));
    QVERIFY(d > 0);
    QVERIFY(d < 1e-4f);
}

void FeaturePrintTest::sameOnEveryThread()
{
    const PixelGridFeaturePrinter printer;
    const QImage photo = scene({997, 661}, 3); // sizes that do not divide into the grid
    const FeaturePrint here = printer.featurePrint(photo);
    QCOMPARE(here.kind(), PixelGridFeaturePrinter::kind());
    // 32 by 32 cells times four values each makes 4096 floats.
    QCOMPARE(here.values().size(), std::size_t(32 * 32 * 4));
    const QList<FeaturePrint> elsewhere = QtConcurrent::blockingMapped(
        QList<QImage>(4, photo), [&](const QImage &image) { return printer.featurePrint(image); });
    for (const FeaturePrint &print : elsewhere)
        QVERIFY(print == here);
}

void FeaturePrintTest::printsOfOtherKindsDoNotCompare()
{
    const FeaturePrint print = PixelGridFeaturePrinter().featurePrint(scene({40, 30}));
    // otherKind changes only the kind string, and otherLength drops one value while keeping the
    // kind.
    const FeaturePrint otherKind(u"other/1"_s, print.values(), print.pixelDigest());
    std::vector<float> shorter = print.values();
    shorter.pop_back();
    const FeaturePrint otherLength(print.kind(), shorter, print.pixelDigest());
    QVERIFY_THROWS_EXCEPTION(ServiceError, (void)print.distance(otherKind));
    QVERIFY_THROWS_EXCEPTION(ServiceError, (void)otherLength.distance(print));
    // Each mismatch throws, whichever side holds the odd print, the empty default print included.
    QVERIFY_THROWS_EXCEPTION(ServiceError, (void)print.distance(FeaturePrint()));

    // Vectors that agree over different pixels: the smallest positive normal float, never 0.
    const FeaturePrint otherPixels(print.kind(), print.values(), QByteArray(32, 'x'));
    // A differing digest alone keeps the distance above 0.
    QCOMPARE(print.distance(otherPixels), std::numeric_limits<float>::min());

    // A print that somehow holds NaN still gives a usable, positive distance.
    std::vector<float> broken = print.values();
    broken[0] = std::numeric_limits<float>::quiet_NaN();
    // The NaN print has an empty digest; the distance must still be finite and positive.
    const float d = print.distance(FeaturePrint(print.kind(), broken, {}));
    QVERIFY(std::isfinite(d) && d > 0);
}

void FeaturePrintTest::emptyImageIsAnError()
{
    // An empty image cannot be printed and raises ServiceError.
    QVERIFY_THROWS_EXCEPTION(ServiceError, (void)PixelGridFeaturePrinter().featurePrint(QImage()));
}

void FeaturePrintTest::samplePhotoEditedIsNotTheSame()
{
    const QImage original(QStringLiteral(BRIVEL_SAMPLE_PHOTOS "/ela_original.jpg"));
    const QImage edited(QStringLiteral(BRIVEL_SAMPLE_PHOTOS "/ela_modified.jpg"));
    const QImage unrelated(QStringLiteral(BRIVEL_SAMPLE_PHOTOS "/fruits.jpg"));
    if (original.isNull() || edited.isNull() || unrelated.isNull())
        QSKIP("sample photos unavailable (Debian package opencv-doc not fetched; run ./dev)");
    // A deep copy holds the same pixels, so its distance is 0.
    QCOMPARE(distance(original, original.copy()), 0.0f);
    const float toEdited = distance(original, edited);
    QVERIFY(toEdited > 0);
    // An edited copy must be nearer than an unrelated photo, though still not at distance 0.
    QVERIFY2(toEdited < distance(original, unrelated), "an edited copy is nearer than another photo");
}

QTEST_GUILESS_MAIN(FeaturePrintTest)
#include "FeaturePrintTest.moc"
