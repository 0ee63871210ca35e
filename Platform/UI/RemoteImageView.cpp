#include "Platform/UI/RemoteImageView.h"

#include "Platform/Images/ImagePipeline.h"
#include "Platform/UI/RemoteImageProvider.h"

#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtConcurrent>

#include <QCoroFuture>

namespace {

/// The middle of `image` that fills `pixels` with the aspect ratio kept, scaled to `pixels`.
QImage filledImage(const QImage &image, QSize pixels)
{
    const qreal scale = std::max(qreal(pixels.width()) / image.width(), qreal(pixels.height()) / image.height());
    const QSizeF shown(pixels.width() / scale, pixels.height() / scale);
    const QRect source = QRectF(QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown)
                             .toAlignedRect()
                             .intersected(image.rect());
    return image.copy(source).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

RemoteImageView::RemoteImageView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // No texture until there is an image: a list of cards starts with many empty items, and
    // painting each into a pixmap of its size would cost the first frames for nothing.
    setFlag(ItemHasContents, false);
}

RemoteImageView::~RemoteImageView() = default;

void RemoteImageView::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    if (isComponentComplete())
        load();
}

void RemoteImageView::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    repaint();
}

void RemoteImageView::setPipeline(ImagePipeline *pipeline)
{
    m_pipeline = pipeline;
    if (isComponentComplete())
        load();
}

void RemoteImageView::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    if (!m_pipeline)
        m_pipeline = RemoteImageProvider::pipeline(qmlEngine(this));
    load();
}

void RemoteImageView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        fill();
}

void RemoteImageView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        fill();
}

void RemoteImageView::reload()
{
    if (m_status == Status::Error && isComponentComplete())
        load();
}

void RemoteImageView::load()
{
    const int generation = ++m_generation;
    m_image = QImage();
    m_imageSize = QSize();
    m_reloading = false;
    m_filled = QImage();
    m_fillingTo = QSize();
    repaint();
    if (m_source.isEmpty()) {
        setStatus(Status::Null);
        return;
    }
    if (!m_pipeline) {
        setStatus(Status::Error, tr("There is no image pipeline."));
        return;
    }
    setStatus(Status::Loading);
    request(generation);
}

void RemoteImageView::request(int generation)
{
    m_pipeline->loadImage(
        m_source, [this, generation](const ImageLoadResult &result) { loaded(generation, result); }, this);
}

void RemoteImageView::loaded(int generation, const ImageLoadResult &result)
{
    if (generation != m_generation)
        return;
    m_reloading = false;
    if (!result.succeeded()) {
        setStatus(Status::Error, result.errorText);
        return;
    }
    m_image = result.image;
    m_imageSize = m_image.size();
    fill();
}

void RemoteImageView::fill()
{
    const QSize pixels = pixelSize();
    if (m_image.isNull()) {
        // Drawn at another size and let go since: load it again (mostly a memory-cache hit).
        if (m_status == Status::Ready && m_pipeline && !m_reloading && !pixels.isEmpty() && pixels != m_fillingTo) {
            m_reloading = true;
            request(m_generation);
        }
        return;
    }
    if (pixels.isEmpty()) {
        // Nothing to draw into yet; the image is there for when the item gets a size.
        setStatus(Status::Ready);
        return;
    }
    if (pixels == m_fillingTo)
        return;
    m_fillingTo = pixels;
    makeFilled(m_image, pixels, m_generation);
}

QCoro::Task<> RemoteImageView::makeFilled(QImage image, QSize pixels, int generation)
{
    QPointer self(this);
    QImage filled = co_await QtConcurrent::run(&filledImage, image, pixels);
    if (!self || generation != m_generation || pixels != m_fillingTo)
        co_return;
    m_filled = std::move(filled);
    // Only the drawn copy stays with the item; the pipeline's cache keeps the image while it has room.
    m_image = QImage();
    setStatus(Status::Ready);
    setFlag(ItemHasContents, true);
    update();
}

void RemoteImageView::repaint()
{
    if (flags() & ItemHasContents)
        update();
}

QSize RemoteImageView::pixelSize() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    return QSize(qCeil(width() * ratio), qCeil(height() * ratio));
}

void RemoteImageView::setStatus(Status status, QString errorString)
{
    if (status == m_status && errorString == m_errorString)
        return;
    m_status = status;
    m_errorString = std::move(errorString);
    Q_EMIT statusChanged();
}

void RemoteImageView::paint(QPainter *painter)
{
    const QRectF frame = boundingRect();
    if (m_filled.isNull() || frame.isEmpty())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal radius = std::min({m_radius, frame.width() / 2, frame.height() / 2});
    if (radius <= 0) {
        painter->drawImage(frame, m_filled);
        return;
    }
    // A textured brush, so the rounded edge is antialiased (a clip path would not be).
    QBrush brush(m_filled);
    brush.setTransform(QTransform::fromScale(frame.width() / m_filled.width(), frame.height() / m_filled.height()));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawRoundedRect(frame, radius, radius);
}
