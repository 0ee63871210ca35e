/*
 * Builds the share image: the source resized to a square of shareImageSide points, then drawn at
 * the given device scale. The bundle's watermark asset is drawn at the bottom-left over a faint
 * white band, with the mark repainted pure white. mainScreenScale supplies the default scale from
 * the primary screen.
 */
#include "Gallery/ShareImage.h"

#include "Look/AppImage.h"
#include "Orbanix/Utilities.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

QImage watermarked(const QImage &base, const QImage &mark, qreal scale)
{
    // Empty input or a non-positive scale gives a null image, which callers treat as no share
    // image.
    if (base.isNull() || base.size().isEmpty() || scale <= 0)
        return {};
    const QSizeF size = base.deviceIndependentSize();
    // Pixel size is point size times scale, so 1024 points at scale 3 gives 3072 pixels a side;
    // the device pixel ratio set below lets painting continue in points.
    QImage result((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    result.setDevicePixelRatio(scale);
    result.fill(Qt::transparent);

    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), base);
    const QSizeF markSize = mark.isNull() ? QSizeF() : mark.deviceIndependentSize();
    if (!markSize.isEmpty()) {
        // The band has the mark's own point size and sits at the left of the bottom edge: a 200 x
        // 40 mark on a 1024 square covers x 0 to 200 and y 984 to 1024.
        const QRectF band(QPointF(0, size.height() - markSize.height()), markSize);
        painter.fillRect(band, QColor::fromRgbF(1, 1, 1, 0.13f));
        // Only the mark's shape counts: every pixel white, keeping its coverage.
        QImage white = mark.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter tint(&white);
            // SourceIn keeps each pixel's alpha and replaces its colour, so the mark comes out
            // white wherever the asset has coverage.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(white.rect(), Qt::white);
        }
        painter.drawImage(band, white);
    }
    painter.end();
    return result;
}

QImage shareWatermark(qreal scale, const Bundle &bundle)
{
    const QSize points = assetSize(assetName(AppImage::watermarkSdxl, bundle));
    // An asset without a usable size gives no mark, and watermarked then draws the base image
    // alone.
    if (!points.isValid() || points.isEmpty())
        return {};
    // Rendered at points times scale pixels, then tagged with the scale so its point size equals
    // the asset's.
    QImage mark = appImage(AppImage::watermarkSdxl, (QSizeF(points) * scale).toSize(), std::nullopt, bundle);
    if (!mark.isNull())
        mark.setDevicePixelRatio(scale);
    return mark;
}

QImage shareImage(const QImage &image, qreal scale, const Bundle &bundle)
{
    if (image.isNull())
        return {};
    const QImage square = Orbanix::resizedImage(image, QSizeF(shareImageSide, shareImageSide));
    return watermarked(square, shareWatermark(scale, bundle), scale);
}

qreal mainScreenScale()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the scale falls back to 1.
    return screen ? screen->devicePixelRatio() : 1;
}
