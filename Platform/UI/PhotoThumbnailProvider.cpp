#include "Platform/UI/PhotoThumbnailProvider.h"

#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/LocalPhotoItemLoader.h"
#include "Platform/Photos/PhotoDecoder.h"
#include "Platform/Photos/PhotoFile.h"

#include <QFutureWatcher>
#include <QQmlEngine>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString prefix = u"image://photothumbnail/"_s;

using Cancelled = std::shared_ptr<std::atomic_bool>;

QImage thumbnailUnlessCancelled(const QString &path, QSize requested, const Cancelled &cancelled)
{
    if (cancelled->load())
        return {};
    return PhotoThumbnailProvider::thumbnail(path, requested);
}

/// One answer to the engine's image reader, made and read on the reader's thread (where the
/// watcher reports); the work runs on the provider's pool and outlives a cancelled answer.
class ThumbnailResponse final : public QQuickImageResponse
{
public:
    ThumbnailResponse(QThreadPool *pool, const QString &path, QSize requested)
    {
        connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, &ThumbnailResponse::deliver);
        m_watcher.setFuture(QtConcurrent::run(pool, &thumbnailUnlessCancelled, path, requested, m_cancelled));
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return m_image.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

    void cancel() override
    {
        m_cancelled->store(true);
        m_watcher.disconnect(this);
        finish();
    }

private:
    void deliver()
    {
        try {
            m_image = m_watcher.result();
        } catch (const std::exception &error) {
            m_error = describeError(error);
        }
        if (m_image.isNull() && m_error.isEmpty())
            m_error = u"The photo could not be decoded."_s;
        finish();
    }
    void finish()
    {
        if (std::exchange(m_finished, true))
            return;
        Q_EMIT finished();
    }

    QFutureWatcher<QImage> m_watcher;
    Cancelled m_cancelled = std::make_shared<std::atomic_bool>(false);
    QImage m_image;
    QString m_error;
    bool m_finished = false;
};

} // namespace

PhotoThumbnailProvider::PhotoThumbnailProvider()
{
    // A few threads: thumbnails draw side by side, and each may hold a photo at the decoder's limits.
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, 4));
}

PhotoThumbnailProvider::~PhotoThumbnailProvider()
{
    // Every thumbnail ends by itself (no read waits), so the engine's end waits a bounded time.
    m_pool.clear();
    m_pool.waitForDone();
}

void PhotoThumbnailProvider::install(QQmlEngine *engine)
{
    const QString id = QStringView(providerId).toString();
    if (engine && !engine->imageProvider(id))
        engine->addImageProvider(id, new PhotoThumbnailProvider);
}

QUrl PhotoThumbnailProvider::sourceFor(const QUrl &fileUrl)
{
    if (!fileUrl.isLocalFile())
        return {};
    // Base64url survives every formatting of the provider's address, whatever the path holds.
    const QByteArray encoded = fileUrl.toLocalFile().toUtf8().toBase64(QByteArray::Base64UrlEncoding
                                                                       | QByteArray::OmitTrailingEquals);
    return QUrl(prefix + QString::fromLatin1(encoded));
}

QImage PhotoThumbnailProvider::thumbnail(const QString &path, QSize requested)
{
    const QByteArray data = PhotoFile::read(path, LocalPhotoItemLoader::DefaultMaximumBytes);
    if (data.isEmpty())
        throw ServiceError(u"The photo file is empty."_s, u"photos"_s, 1);
    const int asked = std::max(requested.width(), requested.height());
    const int side = asked > 0 ? std::min(asked, int(MaximumSide)) : int(DefaultSide);
    return PhotoDecoder().decode(data, side).oriented();
}

QQuickImageResponse *PhotoThumbnailProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    const auto decoded = QByteArray::fromBase64Encoding(id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    return new ThumbnailResponse(&m_pool, decoded ? QString::fromUtf8(*decoded) : QString(), requestedSize);
}
