/*
 * Keeps the viewer's selection and, while sharing is on, a watermarked share image for it together
 * with its PNG data. prepareShareImage starts at most one load per address and records it in
 * m_preparing. The prepare coroutine loads through the image pipeline, builds the picture on a
 * worker thread, and applies it only if its address is still pending and selected. setSharable
 * keeps the image, PNG and source address together. updateState derives the state from these
 * fields and emits only when it changes.
 */
#include "Gallery/PhotosPlayerViewMV.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Images/ImagePipeline.h"
#include "Platform/Images/PngData.h"
#include "Platform/UI/RemoteImageProvider.h"
#include "Gallery/ShareImage.h"

#include <QQmlEngine>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <exception>

namespace {

PhotosPlayerViewMV::SharePicture makePicture(QImage image, qreal scale, Bundle bundle)
{
    QImage shared = shareImage(image, scale, bundle);
    std::optional<QByteArray> png = pngData(shared);
    // When encoding fails the whole picture is empty, so prepare marks the address as failed
    // instead of offering an image without PNG data.
    if (!png)
        return {};
    return {std::move(shared), std::move(*png)};
}

} // namespace

PhotosPlayerViewMV::PhotosPlayerViewMV(QObject *parent)
    : ScreenViewModel(parent)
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
    // The failure mark and the share image belong to the old selection and are cleared before the
    // new preparation starts.
    m_failed.clear();
    setSharable({}, {});
    prepareShareImage();
    updateState();
}

void PhotosPlayerViewMV::setShareActivated(bool shareActivated)
{
    if (m_shareActivated == shareActivated)
        return;
    m_shareActivated = shareActivated;
    Q_EMIT shareActivatedChanged();
    if (m_shareActivated) {
        prepareShareImage();
    } else {
        // Answers of preparations still running are dropped.
        m_preparing.clear();
        m_failed.clear();
        setSharable({}, {});
    }
    updateState();
}

QString PhotosPlayerViewMV::shareImageFailedText() const
{
    return tr("The image could not be loaded.\nTap to try again.");
}

void PhotosPlayerViewMV::appeared()
{
    prepareShareImage();
}

void PhotosPlayerViewMV::prepareShareImage()
{
    // Skips when sharing is off, nothing is selected, the selection's image is already held, or a
    // load for it is pending, so repeated appearances or taps start at most one load per address.
    if (!m_shareActivated || m_selected.isEmpty() || m_sharableSource == m_selected
        || m_preparing.contains(m_selected))
        return;
    ImagePipeline *source = pipeline();
    if (!source)
        return;
    // A retry of a failed address clears the mark so the state can move to Preparing.
    m_failed.clear();
    m_preparing.insert(m_selected);
    // Updated before prepare starts, so listeners see Preparing before any answer arrives.
    updateState();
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
        // A positive scale set by setScale wins; otherwise the primary screen's ratio is used,
        // e.g. 3 gives a 3072-pixel square for 1024 points.
        const qreal scale = m_scale > 0 ? m_scale : mainScreenScale();
        // Scaling, the watermark and the PNG encoding take a while at 2048 pixels a side.
        picture = co_await QtConcurrent::run(makePicture, loaded, scale, Bundle::main());
    } catch (const std::exception &) {
        // A failed load leaves the selection without a share image; the row says so, and the
        // next selection, appearance or tap on the row tries again.
    }
    if (!self)
        co_return;
    // remove succeeds only while the load is still pending. After sharing is turned off, which
    // clears the set, the answer is dropped. For a replaced selection the address is forgotten but
    // nothing is applied.
    if (m_preparing.remove(url) && url == m_selected) {
        // A thrown load and an empty encoding both leave the picture empty, and either marks the
        // address as failed.
        if (picture.image.isNull())
            m_failed = url;
        else
            setSharable(std::move(picture), url);
    }
    updateState();
}

ImagePipeline *PhotosPlayerViewMV::pipeline() const
{
    if (m_pipeline)
        return m_pipeline;
    return RemoteImageProvider::pipeline(qmlEngine(this));
}

void PhotosPlayerViewMV::setSharable(SharePicture picture, QUrl source)
{
    // Clearing when nothing is held emits nothing, so repeated clears stay silent.
    if (picture.image.isNull() && m_sharable.isNull() && m_sharableSource.isEmpty())
        return;
    m_sharable = std::move(picture.image);
    m_sharablePng = std::move(picture.png);
    // The source is kept only with an image, so a source address is never paired with an empty
    // image.
    m_sharableSource = m_sharable.isNull() ? QUrl() : std::move(source);
    Q_EMIT sharableImageChanged();
}

void PhotosPlayerViewMV::updateState()
{
    // Checks run in priority order: a held image for the selection beats a pending load, which
    // beats a failure mark; with nothing selected the state is always NoShareImage.
    ShareImageState state = NoShareImage;
    if (!m_selected.isEmpty()) {
        if (!m_sharable.isNull() && m_sharableSource == m_selected)
            state = Ready;
        else if (m_preparing.contains(m_selected))
            state = Preparing;
        else if (m_failed == m_selected)
            state = Failed;
    }
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT shareImageStateChanged();
}
