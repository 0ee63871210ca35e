/*
 * Keeps the viewer's strip, selection and share image: selecting an image clears the share image
 * and starts prepare, which loads it through the image pipeline, builds the watermarked picture
 * and PNG on a worker thread, and installs it only if that address is still selected. m_preparing
 * holds addresses whose preparation is in flight.
 */
#include "Results/PhotosPlayerViewMV.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Images/ImagePipeline.h"
#include "Platform/Images/PngData.h"
#include "Platform/UI/RemoteImageProvider.h"
#include "Results/ShareImage.h"

#include <QQmlEngine>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <exception>

namespace {

// Runs on a worker thread; a failed PNG encoding returns an empty picture, which prepare then
// ignores.
PhotosPlayerViewMV::SharePicture makePicture(QImage image, qreal scale, Bundle bundle)
{
    QImage shared = shareImage(image, scale, bundle);
    std::optional<QByteArray> png = pngData(shared);
    if (!png)
        return {};
    return {std::move(shared), std::move(*png)};
}

} // namespace

PhotosPlayerViewMV::PhotosPlayerViewMV(QObject *parent)
    : QObject(parent)
{
}

PhotosPlayerViewMV::~PhotosPlayerViewMV() = default;

void PhotosPlayerViewMV::setImages(const QList<QUrl> &images)
{
    if (m_images == images)
        return;
    m_images = images;
    Q_EMIT imagesChanged();
}

void PhotosPlayerViewMV::setSelectedImage(const QUrl &image)
{
    if (m_selected == image)
        return;
    m_selected = image;
    Q_EMIT selectedImageChanged();
    // Cleared before preparing so the old share image is never offered for the new selection.
    setSharable({}, {});
    prepareShareImage();
}

void PhotosPlayerViewMV::setShareActivated(bool shareActivated)
{
    if (m_shareActivated == shareActivated)
        return;
    m_shareActivated = shareActivated;
    Q_EMIT shareActivatedChanged();
}

void PhotosPlayerViewMV::prepareShareImage()
{
    // Nothing to do without a selection, when its share image is already made, or while it is
    // being prepared.
    if (m_selected.isEmpty() || m_sharableSource == m_selected || m_preparing.contains(m_selected))
        return;
    ImagePipeline *source = pipeline();
    if (!source)
        return;
    m_preparing.insert(m_selected);
    prepare(m_selected, source);
}

void PhotosPlayerViewMV::setPipeline(ImagePipeline *pipeline)
{
    m_pipeline = pipeline;
}

void PhotosPlayerViewMV::setScale(qreal scale)
{
    m_scale = scale;
}

QCoro::Task<> PhotosPlayerViewMV::prepare(QUrl url, QPointer<ImagePipeline> pipeline)
{
    QPointer self(this);
    SharePicture picture;
    try {
        const QImage loaded = co_await pipeline->image(url);
        if (!self)
            co_return;
        // A scale set through setScale wins; zero or negative falls back to the main screen's.
        const qreal scale = m_scale > 0 ? m_scale : mainScreenScale();
        // Scaling, the watermark and the PNG encoding take a while at 2048 pixels a side.
        picture = co_await QtConcurrent::run(makePicture, loaded, scale, Bundle::main());
    } catch (const std::exception &) {
        // A failed load leaves the selection without a share image; the image views show the
        // failure, and the next appearance tries again.
    }
    if (!self)
        co_return;
    // Removed whatever the outcome, so a later prepareShareImage can try this address again.
    m_preparing.remove(url);
    if (url == m_selected && !picture.image.isNull())
        setSharable(std::move(picture), url);
}

ImagePipeline *PhotosPlayerViewMV::pipeline() const
{
    if (m_pipeline)
        return m_pipeline;
    return RemoteImageProvider::pipeline(qmlEngine(this));
}

void PhotosPlayerViewMV::setSharable(SharePicture picture, QUrl source)
{
    // Clearing when nothing is set emits no signal.
    if (picture.image.isNull() && m_sharable.isNull() && m_sharableSource.isEmpty())
        return;
    m_sharable = std::move(picture.image);
    m_sharablePng = std::move(picture.png);
    // The source stays empty exactly while there is no image.
    m_sharableSource = m_sharable.isNull() ? QUrl() : std::move(source);
    Q_EMIT sharableImageChanged();
}
