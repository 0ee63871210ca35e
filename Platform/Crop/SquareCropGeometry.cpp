/*
 * Keeps the crop as a centre and a side in image pixels: pan and zoomBy move them, clampSquare
 * keeps the square inside the image, and square, cropRect and imageRect derive rectangles from
 * them. With an empty image size the queries return empty rectangles and pan and zoomBy do
 * nothing.
 */
#include "Platform/Crop/SquareCropGeometry.h"

#include <algorithm>
#include <cmath>

SquareCropGeometry::SquareCropGeometry(QSize imageSize)
    : m_imageSize(imageSize.isEmpty() ? QSize() : imageSize)
{
    reset();
}

qreal SquareCropGeometry::largestSide() const
{
    return isEmpty() ? 0 : qreal(std::min(m_imageSize.width(), m_imageSize.height()));
}

QRectF SquareCropGeometry::square() const
{
    if (isEmpty())
        return {};
    return {m_centre.x() - m_side / 2, m_centre.y() - m_side / 2, m_side, m_side};
}

QRect SquareCropGeometry::cropRect() const
{
    if (isEmpty())
        return {};
    const int largest = int(largestSide());
    const int side = std::clamp(int(std::lround(m_side)), 1, largest);
    // Clamped so the rounded square stays inside the image; e.g. width 100, side 80, centre x 60.4
    // gives 20.4, rounded to 20, which lies within 0...20.
    const int left = std::clamp(int(std::lround(m_centre.x() - side / 2.0)), 0, m_imageSize.width() - side);
    const int top = std::clamp(int(std::lround(m_centre.y() - side / 2.0)), 0, m_imageSize.height() - side);
    return {left, top, side, side};
}

qreal SquareCropGeometry::zoom() const
{
    return m_side > 0 ? largestSide() / m_side : 1;
}

QRectF SquareCropGeometry::cropBox(const QSizeF &viewport, qreal margin)
{
    const qreal side = std::max<qreal>(0, std::min(viewport.width(), viewport.height()) - 2 * margin);
    return {(viewport.width() - side) / 2, (viewport.height() - side) / 2, side, side};
}

QRectF SquareCropGeometry::imageRect(const QRectF &box) const
{
    if (isEmpty() || m_side <= 0)
        return {};
    // e.g. a 200-point box over a 100-pixel side gives scale 2: the image is drawn at twice its
    // size, with the centre pixel on the box centre.
    const qreal scale = box.width() / m_side; // points per pixel
    return {box.center() - m_centre * scale, QSizeF(m_imageSize) * scale};
}

void SquareCropGeometry::pan(QPointF delta, qreal boxSide)
{
    if (isEmpty() || boxSide <= 0)
        return;
    // The centre moves against the drag, converted from points to pixels by side/boxSide.
    m_centre -= delta * (m_side / boxSide);
    clampSquare();
}

void SquareCropGeometry::zoomBy(qreal factor, QPointF anchor, const QRectF &box)
{
    if (isEmpty() || box.width() <= 0 || !(factor > 0) || !std::isfinite(factor))
        return;
    const QPointF offset = anchor - box.center();
    // The image point under the anchor is found before the side changes, then the centre is set so
    // that point stays under the anchor.
    const QPointF imagePoint = m_centre + offset * (m_side / box.width());
    const qreal largest = largestSide();
    m_side = std::clamp(m_side / factor, largest / MaximumZoom, largest);
    m_centre = imagePoint - offset * (m_side / box.width());
    clampSquare();
}

void SquareCropGeometry::reset()
{
    m_side = largestSide();
    m_centre = QPointF(m_imageSize.width() / 2.0, m_imageSize.height() / 2.0);
}

void SquareCropGeometry::clampSquare()
{
    const qreal half = m_side / 2;
    m_centre.setX(std::clamp(m_centre.x(), half, m_imageSize.width() - half));
    m_centre.setY(std::clamp(m_centre.y(), half, m_imageSize.height() - half));
}

QImage SquareCropGeometry::crop(const QImage &image, const QRect &rect)
{
    if (image.isNull() || rect.isEmpty())
        return {};
    return image.copy(rect.intersected(image.rect()));
}
