#include "Platform/Images/PngData.h"
#include "Gallery/ShareImage.h"

#include "BuildSettings.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QImage black(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

/// A 300 x 80 point mark drawn for `scale`: its left half empty, its right half solid red.
QImage halfMark(qreal scale)
{
    QImage mark((QSizeF(300, 80) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    for (int y = 0; y < mark.height(); ++y) {
        for (int x = mark.width() / 2; x < mark.width(); ++x)
            mark.setPixel(x, y, qRgb(255, 0, 0));
    }
    mark.setDevicePixelRatio(scale);
    return mark;
}

/// A bundle identifier of the flavour whose prefix is `prefix`.
QString flavour(const char16_t *prefix)
{
    return QStringView(prefix).toString() + u".test"_s;
}

/// The smallest pixel rectangle holding every pixel that is not black.
QRect lit(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xffffff) != 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class ShareImageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bandLiesExactlyUnderTheMark_data();
    void bandLiesExactlyUnderTheMark();
    void noBandWithoutAMark();
    void shareImageIsTheSquareAtTheScreenScale_data();
    void shareImageIsTheSquareAtTheScreenScale();
    void nullImagesGiveNothing();
};

void ShareImageTest::bandLiesExactlyUnderTheMark_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 2") << 2.0;
}

void ShareImageTest::bandLiesExactlyUnderTheMark()
{
    QFETCH(qreal, scale);
    const QImage result = watermarked(black({1024, 1024}), halfMark(scale), scale);

    QCOMPARE(result.size(), (QSizeF(1024, 1024) * scale).toSize());
    QCOMPARE(result.devicePixelRatio(), scale);
    QCOMPARE(result.deviceIndependentSize(), QSizeF(1024, 1024));
    QVERIFY(result.hasAlphaChannel());
    // (0, 944, 300, 80) in points: flush with the left and bottom edges, nothing else touched.
    const QRect band = QRectF(0, 944 * scale, 300 * scale, 80 * scale).toRect();
    QCOMPARE(lit(result), band);

    // White at 0.13 over black where the mark is empty; the mark itself white, not red.
    const int y = band.center().y();
    const QRgb behind = result.pixel(band.left() + 10, y);
    QVERIFY2(qAbs(qRed(behind) - 33) <= 1 && qRed(behind) == qGreen(behind) && qGreen(behind) == qBlue(behind),
             qPrintable(QString::number(behind, 16)));
    QCOMPARE(result.pixel(band.right() - 10, y), qRgb(255, 255, 255));
    QCOMPARE(result.pixel(band.left() + 10, band.top() - 1), qRgb(0, 0, 0));
    QCOMPARE(result.pixel(band.right() + 1, y), qRgb(0, 0, 0));
}

void ShareImageTest::noBandWithoutAMark()
{
    const QImage result = watermarked(black({1024, 1024}), QImage(), 2);
    QCOMPARE(result.size(), QSize(2048, 2048));
    QVERIFY(lit(result).isEmpty());
}

void ShareImageTest::shareImageIsTheSquareAtTheScreenScale_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("bundleIdentifier");
    const QString quovix = flavour(BuildSettings::quovixBundlePrefix);
    const QString brivel = flavour(BuildSettings::brivelBundlePrefix);
    QTest::newRow("Quovix, 512 square at scale 1") << QSize(512, 512) << 1.0 << quovix;
    QTest::newRow("Quovix, 512 square at scale 2") << QSize(512, 512) << 2.0 << quovix;
    QTest::newRow("Brivel, 512 square at scale 2") << QSize(512, 512) << 2.0 << brivel;
    QTest::newRow("Brivel, wide, stretched") << QSize(300, 200) << 3.0 << brivel;
}

void ShareImageTest::shareImageIsTheSquareAtTheScreenScale()
{
    QFETCH(QSize, size);
    QFETCH(qreal, scale);
    QFETCH(QString, bundleIdentifier);
    const QImage result = shareImage(black(size), scale, Bundle(bundleIdentifier));
    QCOMPARE(result.deviceIndependentSize(), QSizeF(1024, 1024));
    QCOMPARE(result.size(), QSize(1024, 1024) * scale);

    // Both flavours' marks are 420 x 110 points: the band covers (0, 914, 420, 110) and nothing
    // else of the black square changes.
    const auto at = [&](qreal x, qreal y) { return result.pixel(QPointF(x * scale, y * scale).toPoint()); };
    QCOMPARE(lit(result), QRectF(0, 914 * scale, 420 * scale, 110 * scale).toRect());
    // The band's top-right corner holds no mark: white at 0.13 over black.
    const QRgb band = at(415, 916);
    QVERIFY2(qAbs(qRed(band) - 33) <= 1 && qRed(band) == qGreen(band) && qGreen(band) == qBlue(band),
             qPrintable(QString::number(band, 16)));
    // The figure on the left of the mark (the person's shoulders, the paw's pad), tinted white.
    QCOMPARE(at(55, 994), qRgb(255, 255, 255));
    QCOMPARE(at(55, 912), qRgb(0, 0, 0));

    const std::optional<QByteArray> png = pngData(result);
    QVERIFY(png);
    QCOMPARE(QImage::fromData(*png).size(), result.size());
}

void ShareImageTest::nullImagesGiveNothing()
{
    QVERIFY(watermarked(QImage(), halfMark(1), 1).isNull());
    QVERIFY(shareImage(QImage(), 2).isNull());
    QVERIFY(!pngData(QImage()));
}

QTEST_MAIN(ShareImageTest)
#include "ShareImageTest.moc"
