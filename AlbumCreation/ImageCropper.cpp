#include "AlbumCreation/ImageCropper.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace {

/// Larger photos are drawn from a smaller copy: textures have size limits and the screen needs
/// no more. The crop itself always comes from the full image.
constexpr int PreviewSide = 2048;

} // namespace

ImageCropper::ImageCropper(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setClip(true);
}

void ImageCropper::setImage(const QImage &image)
{
    m_image = image;
    m_preview = image.width() > PreviewSide || image.height() > PreviewSide
        ? image.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : image;
    m_previewChanged = true;
    m_geometry = SquareCropGeometry(image.size());
    Q_EMIT imageChanged();
    changed();
}

void ImageCropper::setMargin(qreal margin)
{
    if (qFuzzyCompare(m_margin, margin))
        return;
    m_margin = margin;
    Q_EMIT marginChanged();
    changed();
}

QRectF ImageCropper::cropBox() const
{
    return SquareCropGeometry::cropBox(size(), m_margin);
}

void ImageCropper::pan(qreal dx, qreal dy)
{
    m_geometry.pan({dx, dy}, cropBox().width());
    changed();
}

void ImageCropper::zoomBy(qreal factor, qreal x, qreal y)
{
    m_geometry.zoomBy(factor, {x, y}, cropBox());
    changed();
}

void ImageCropper::reset()
{
    m_geometry.reset();
    changed();
}

QImage ImageCropper::croppedImage() const
{
    return SquareCropGeometry::crop(m_image, m_geometry.cropRect());
}

void ImageCropper::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        changed();
}

void ImageCropper::changed()
{
    Q_EMIT layoutChanged();
    update();
}

QSGNode *ImageCropper::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (m_preview.isNull() || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        m_previewChanged = true;
    }
    if (m_previewChanged) {
        node->setTexture(window()->createTextureFromImage(m_preview));
        m_previewChanged = false;
    }
    node->setRect(imageRect());
    node->setSourceRect(QRectF(QPointF(0, 0), QSizeF(m_preview.size())));
    return node;
}
