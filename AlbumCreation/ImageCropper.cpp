/*
 * Keeps a photo as stored, a small upright preview and a square crop geometry, and turns gestures
 * into geometry changes. setPhoto resets the geometry and picks a preview, making one on a worker
 * thread when needed; a generation counter drops previews of photos replaced since. Every change
 * goes through changed(), which notifies QML and schedules updatePaintNode to draw the preview at
 * imageRect(). crop() hands copies of the photo and rectangle to runCrop, which cuts on a worker
 * thread, then releases the photo and emits cropped.
 */
#include "AlbumCreation/ImageCropper.h"

#include "AlbumCreation/AlbumCreationLog.h"
#include "AlbumCreation/PickedPhoto.h"
#include "Platform/Errors/ServiceError.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QtConcurrent>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace {

// The wrappers take the photo by value so that QtConcurrent::run can own the moved copy on the
// worker thread.
QImage previewOf(DecodedPhoto photo)
{
    return PickedPhoto::uprightPreview(photo);
}

QImage cropOf(DecodedPhoto photo, QRect rect, int maximumSide)
{
    return PickedPhoto::cropUpright(photo, rect, maximumSide);
}

} // namespace

ImageCropper::ImageCropper(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without ItemHasContents updatePaintNode is never called; clipping hides the parts of a
    // zoomed photo that fall outside the item.
    setFlag(ItemHasContents);
    setClip(true);
}

void ImageCropper::setPhoto(const QVariant &image, int transformation, const QVariant &preview)
{
    // Any variant that is not a QImage gives a null bitmap, which leaves hasImage false.
    m_photo = DecodedPhoto{image.metaType() == QMetaType::fromType<QImage>() ? image.value<QImage>() : QImage(),
                           QImageIOHandler::Transformations(transformation)};
    m_geometry = SquareCropGeometry(PickedPhoto::uprightSize(m_photo));
    const quint64 generation = ++m_generation;
    const QImage given = preview.metaType() == QMetaType::fromType<QImage>() ? preview.value<QImage>() : QImage();
    // A small bitmap that is already upright is its own preview; a turned one must be made upright
    // first.
    const bool fits = m_photo.bitmap.width() <= PickedPhoto::PreviewSide
        && m_photo.bitmap.height() <= PickedPhoto::PreviewSide
        && m_photo.transformation == QImageIOHandler::TransformationNone;
    // A given preview always wins; a null photo with no preview clears the drawing.
    if (!given.isNull() || m_photo.bitmap.isNull())
        setPreview(given);
    else if (fits)
        setPreview(m_photo.bitmap);
    else {
        setPreview(QImage());
        makePreview(m_photo, generation);
    }
    Q_EMIT imageChanged();
}

QCoro::Task<> ImageCropper::makePreview(DecodedPhoto photo, quint64 generation)
{
    QPointer self(this);
    const QImage preview = co_await QtConcurrent::run(&previewOf, std::move(photo));
    // Skips the result when the item is gone or setPhoto has started over since, so a slow preview
    // never replaces a newer photo's.
    if (self && generation == m_generation)
        setPreview(preview);
}

void ImageCropper::setPreview(const QImage &preview)
{
    m_preview = preview;
    m_previewChanged = true;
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

void ImageCropper::crop()
{
    // m_busy keeps a second tap from starting a second crop.
    if (!hasImage() || m_busy)
        return;
    setBusy(true);
    runCrop(m_photo, m_geometry.cropRect(), m_maximumSide);
}

void ImageCropper::setMaximumSide(int side)
{
    side = std::max(0, side);
    if (m_maximumSide == side)
        return;
    m_maximumSide = side;
    Q_EMIT maximumSideChanged();
}

QCoro::Task<> ImageCropper::runCrop(DecodedPhoto photo, QRect rect, int maximumSide)
{
    QPointer self(this);
    QImage square;
    try {
        // Only std::exception is caught here; the square then stays null, so cropped reports the
        // failure.
        square = co_await QtConcurrent::run(&cropOf, std::move(photo), rect, maximumSide);
    } catch (const std::exception &error) {
        qCWarning(lcAlbumCreation).noquote() << u"The square could not be cut:"_s << describeError(error);
    }
    if (!self)
        co_return;
    release();
    setBusy(false);
    Q_EMIT cropped(square);
}

void ImageCropper::release()
{
    if (!hasImage())
        return;
    PickedPhoto::releaseOffThread(m_photo.bitmap);
    m_photo = {};
    Q_EMIT imageChanged();
}

void ImageCropper::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void ImageCropper::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only size changes matter, because the crop box is derived from the item's size.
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
    // With nothing to draw, dropping the node clears any old picture.
    if (m_preview.isNull() || m_geometry.isEmpty() || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture yet, so the preview must be uploaded.
        m_previewChanged = true;
    }
    if (m_previewChanged) {
        // Re-uploads only when the preview changed, not on every pan or zoom.
        node->setTexture(window()->createTextureFromImage(m_preview));
        m_previewChanged = false;
    }
    node->setRect(imageRect());
    node->setSourceRect(QRectF(QPointF(0, 0), QSizeF(m_preview.size())));
    return node;
}
