/*
 * Lets QML load images by address through an ImagePipeline. sourceFor() base64url-encodes an
 * address after the provider's prefix, and requestImageResponse() decodes it with addressOf(),
 * queues the load on the pipeline's thread and returns a response that the load's callback
 * completes. install() adds one provider per engine, creating and owning a pipeline when given
 * none.
 */
#include "Platform/UI/RemoteImageProvider.h"

#include "Platform/Images/ImagePipeline.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>

using namespace Qt::StringLiterals;

namespace {

// Must stay in step with providerId, because sourceFor() puts the encoded address right after it.
const QString prefix = u"image://remoteimage/"_s;

/// One answer to the engine's image reader. It lives on the pipeline's thread, where the answer
/// arrives and where the reader's deleteLater() removes it; the reader reads it only after
/// finished().
class RemoteImageResponse final : public QQuickImageResponse
{
public:
    explicit RemoteImageResponse(QSize requestedSize)
        : m_requestedSize(requestedSize)
    {}

    void answer(const ImageLoadResult &result)
    {
        m_result = result;
        // m_result is set first because the reader calls textureFactory() and errorString() once
        // finished() arrives.
        Q_EMIT finished();
    }

    // On the reader's thread: the scaling stays off the GUI thread.
    QQuickTextureFactory *textureFactory() const override
    {
        if (!m_result.succeeded())
            return nullptr;
        return QQuickTextureFactory::textureFactoryForImage(
            RemoteImageProvider::scaledToCover(m_result.image, m_requestedSize));
    }

    QString errorString() const override { return m_result.errorText; }

private:
    QSize m_requestedSize;
    ImageLoadResult m_result;
};

} // namespace

RemoteImageProvider::RemoteImageProvider(ImagePipeline *pipeline, ImagePipeline *owned)
    : m_pipeline(pipeline)
    , m_owned(owned)
{
}

RemoteImageProvider::~RemoteImageProvider()
{
    // The engine may drop its provider on the reader's thread.
    if (m_owned)
        m_owned->deleteLater();
}

void RemoteImageProvider::install(QQmlEngine *engine, ImagePipeline *pipeline)
{
    const QString id = QStringView(providerId).toString();
    // An engine that already has a provider under this id keeps it, and any pipeline passed here
    // is then ignored.
    if (!engine || engine->imageProvider(id))
        return;
    // owned stays null for a caller's pipeline, so the destructor deletes only a pipeline made
    // here.
    ImagePipeline *owned = pipeline ? nullptr : new ImagePipeline;
    engine->addImageProvider(id, new RemoteImageProvider(pipeline ? pipeline : owned, owned));
}

ImagePipeline *RemoteImageProvider::pipeline(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    install(engine);
    auto *provider = dynamic_cast<RemoteImageProvider *>(engine->imageProvider(QStringView(providerId).toString()));
    return provider ? provider->m_pipeline : nullptr;
}

QUrl RemoteImageProvider::sourceFor(const QUrl &address)
{
    if (address.isEmpty())
        return {};
    // Base64url survives every formatting of the provider's address, whatever the address holds.
    const QByteArray encoded = address.toEncoded().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(prefix + QString::fromLatin1(encoded));
}

QUrl RemoteImageProvider::addressOf(const QString &id)
{
    // A malformed id gives an empty QUrl, and bytes that are not a strictly valid encoded URL give
    // an invalid one.
    const auto decoded = QByteArray::fromBase64Encoding(id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? QUrl::fromEncoded(*decoded, QUrl::StrictMode) : QUrl();
}

QImage RemoteImageProvider::scaledToCover(const QImage &image, QSize requested)
{
    if (image.isNull() || (requested.width() <= 0 && requested.height() <= 0))
        return image;
    const qreal sx = requested.width() > 0 ? qreal(requested.width()) / image.width() : 0;
    const qreal sy = requested.height() > 0 ? qreal(requested.height()) / image.height() : 0;
    // The larger factor makes both sides reach the request: 400x200 asked for 100x100 gives
    // max(0.25, 0.5), so 200x100.
    const qreal scale = std::max(sx, sy);
    if (scale >= 1)
        return image;
    // Sides never round down to zero for a very small scale.
    const QSize size(std::max(1, qRound(image.width() * scale)), std::max(1, qRound(image.height() * scale)));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QQuickImageResponse *RemoteImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto *response = new RemoteImageResponse(requestedSize);
    response->moveToThread(m_pipeline->thread());
    // The engine may delete the response before the answer comes, and the QPointer then turns null
    // so the answer is dropped.
    const QPointer<RemoteImageResponse> target(response);
    const QUrl address = addressOf(id);
    // The call is queued so that loadImage() runs on the pipeline's thread rather than on the
    // reader's thread that calls this.
    QMetaObject::invokeMethod(
        m_pipeline,
        [pipeline = m_pipeline, address, target] {
            pipeline->loadImage(address, [target](const ImageLoadResult &result) {
                if (target)
                    target->answer(result);
            });
        },
        Qt::QueuedConnection);
    return response;
}
