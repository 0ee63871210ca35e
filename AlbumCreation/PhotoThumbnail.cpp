/*
 * Paints an image so that it fills the item as a centred crop with rounded corners. The scaled
 * copy is cached at device-pixel size and rebuilt only when that size or the image changes.
 */
#include "AlbumCreation/PhotoThumbnail.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

PhotoThumbnail::PhotoThumbnail(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PhotoThumbnail::setImage(const QImage &image)
{
    m_image = image;
    // Dropping the cached copy makes the next paint rescale from the new image.
    m_scaled = QImage();
    Q_EMIT imageChanged();
    update();
}

void PhotoThumbnail::setCornerRadius(qreal radius)
{
    // A radius that is equal within floating-point tolerance emits nothing and does not repaint.
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
    update();
}

QRectF PhotoThumbnail::filledSource(const QSizeF &imageSize, const QSizeF &frame)
{
    if (imageSize.isEmpty() || frame.isEmpty())
        return {};
    // Taking the larger ratio makes the image cover the whole frame. For example, a 400x200 image
    // in a 100x100 frame gives a scale of max(0.25, 0.5) = 0.5, a shown size of 200x200, and a
    // source rectangle of (100, 0, 200, 200): the middle square.
    const qreal scale = std::max(frame.width() / imageSize.width(), frame.height() / imageSize.height());
    const QSizeF shown(frame.width() / scale, frame.height() / scale);
    return {(imageSize.width() - shown.width()) / 2, (imageSize.height() - shown.height()) / 2, shown.width(),
            shown.height()};
}

void PhotoThumbnail::paint(QPainter *painter)
{
    const QRectF frame(0, 0, width(), height());
    if (m_image.isNull() || frame.isEmpty())
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
    // The frame in device pixels; for example, 100x100 at a ratio of 2 becomes 200x200.
    const QSize pixels = (frame.size() * dpr).toSize();
    if (m_scaled.size() != pixels) {
        // Scaled once per size, smoothly; painting then only copies.
        const QRect source = filledSource(m_image.size(), frame.size()).toAlignedRect().intersected(m_image.rect());
        m_scaled = m_image.copy(source).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPainterPath clip;
    clip.addRoundedRect(frame, m_cornerRadius, m_cornerRadius);
    painter->setRenderHint(QPainter::Antialiasing);
    // Clipping to the rounded rectangle gives the corners; antialiasing smooths its edge.
    painter->setClipPath(clip);
    painter->drawImage(frame, m_scaled);
}
