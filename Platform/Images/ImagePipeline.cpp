/*
 * Loads images by address through three layers: a memory cache of decoded images, a disk cache of
 * the encoded bytes of network images, and a fetcher. Callers for the same cache key are
 * coalesced. loadImage answers from memory, joins the key's running entry in m_loads, or creates
 * that entry and starts runLoad. runLoad reads locally, or from disk and then the network, with
 * the blocking work on worker threads. finish removes the entry, fills the memory cache and hands
 * the result to each waiter. Every answer goes through deliver, which queues it on the
 * application's event loop.
 */
#include "Platform/Images/ImagePipeline.h"

#include "Platform/Errors/ServiceError.h"
#include "Platform/Images/ImageAddress.h"
#include "Platform/Images/ImageFetcher.h"
#include "Platform/Images/ImagesLog.h"
#include "Platform/Images/NetworkImageFetcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QStandardPaths>
#include <QtConcurrent>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace {

ServiceError imageError(const QString &description, int code)
{
    return ServiceError(description, u"images"_s, code);
}

/// Decodes under the photo decoder's checks and turns the image upright, in a format that
/// draws without a conversion.
QImage decodeImage(const QByteArray &bytes, const PhotoDecoder::Limits &limits)
{
    QImage image = PhotoDecoder(limits).decode(bytes).oriented();
    const QImage::Format format = image.format();
    // Only these two formats are kept as they are. Any other is converted: premultiplied ARGB32
    // with alpha, RGB32 without.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

QImage readLocal(const QString &path, qint64 maximumBytes, const PhotoDecoder::Limits &limits)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw imageError(u"The image file does not exist."_s, 30);
    // Not a device, a pipe or a folder: those never end or hold no image.
    if (!info.isFile())
        throw imageError(u"The image address is not a file."_s, 31);
    // This first check uses the reported size. The read below checks again, since the file can
    // grow in between.
    if (info.size() > maximumBytes)
        throw imageError(u"The image is too large to load."_s, 22);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw imageError(u"The image file cannot be read."_s, 32);
    // Sized by the file, not the limit: a buffer of the limit would be allocated up front.
    const QByteArray bytes = file.read(std::min(file.size(), maximumBytes) + 1);
    if (bytes.size() > maximumBytes)
        throw imageError(u"The image is too large to load."_s, 22);
    return decodeImage(bytes, limits);
}

/// The disk cache's image for `key`; a kept file that no longer decodes is removed, so the
/// image is fetched again.
std::optional<QImage> readKept(const ImageDiskCache &disk, const QString &key, const PhotoDecoder::Limits &limits)
{
    const std::optional<QByteArray> bytes = disk.read(key);
    if (!bytes)
        return std::nullopt;
    try {
        return decodeImage(*bytes, limits);
    } catch (const ServiceError &) {
        qCWarning(lcImages) << "a cached image does not decode; loading it again";
        // Removing the file makes the caller treat this as a miss and fetch again.
        disk.remove(key);
        return std::nullopt;
    }
}

/// Decodes fetched bytes and keeps them only when they decode.
QImage decodeAndKeep(const ImageDiskCache &disk, const QString &key, const QByteArray &bytes,
                     const PhotoDecoder::Limits &limits)
{
    // Decoding comes first, so when it throws, the write is skipped and bytes that do not decode
    // never reach the disk cache.
    QImage image = decodeImage(bytes, limits);
    disk.write(key, bytes);
    return image;
}

} // namespace

ImagePipeline::ImagePipeline()
    : ImagePipeline(Options{})
{
}

ImagePipeline::ImagePipeline(Options options, std::unique_ptr<ImageFetcher> fetcher, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_disk(m_options.diskCacheFolder.isEmpty() ? defaultDiskCacheFolder() : m_options.diskCacheFolder,
             m_options.diskCacheBytes)
    , m_fetcher(fetcher ? std::move(fetcher) : std::make_unique<NetworkImageFetcher>())
    , m_memory(m_options.memoryCacheBytes)
{
    // Records the folder actually used, so options() shows the default folder when none was given.
    m_options.diskCacheFolder = m_disk.folder();
}

ImagePipeline::~ImagePipeline()
{
    // Waiters still in m_loads get this failure. deliver queues it without touching the pipeline,
    // so the answer arrives after destruction.
    const ImageLoadResult closed{{}, u"The image pipeline was closed."_s};
    for (auto it = m_loads.begin(); it != m_loads.end(); ++it) {
        for (Waiter &waiter : it.value())
            deliver(std::move(waiter), closed);
    }
    m_loads.clear();
}

QString ImagePipeline::defaultDiskCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/images"_s;
}

void ImagePipeline::loadImage(QUrl url, Completion done, QObject *context)
{
    // hasContext tells a context that was given and later destroyed (a null QPointer) apart from
    // no context at all.
    Waiter waiter{std::move(done), context, context != nullptr};
    const ImageAddress address(std::move(url));
    if (address.isRefused()) {
        deliver(std::move(waiter), {{}, u"The image address is not allowed."_s});
        return;
    }
    const QString key = address.cacheKey();
    if (const QImage *kept = m_memory.object(key)) {
        // A memory hit is still answered through the event loop, never inside this call.
        deliver(std::move(waiter), {*kept, {}});
        return;
    }
    auto running = m_loads.find(key);
    if (running != m_loads.end()) {
        // A load for this key is already running: this caller waits for it and no second load
        // starts.
        running->push_back(std::move(waiter));
        return;
    }
    // The entry exists before runLoad starts, so later callers for the key join it and finish
    // finds this waiter.
    m_loads[key].push_back(std::move(waiter));
    runLoad(key, address.url());
}

QCoro::Task<QImage> ImagePipeline::image(QUrl url)
{
    const ImageAddress address(url);
    if (!address.isRefused()) {
        // A memory hit returns without waiting for the queued answer that loadImage would give.
        if (const QImage *kept = m_memory.object(address.cacheKey()))
            co_return *kept;
    }
    // The completion owns the promise through the shared pointer, so the future still resolves
    // when the queued answer runs after the pipeline is gone.
    auto promise = std::make_shared<QPromise<ImageLoadResult>>();
    promise->start();
    QFuture<ImageLoadResult> answer = promise->future();
    loadImage(std::move(url), [promise](const ImageLoadResult &result) {
        promise->addResult(result);
        promise->finish();
    });
    // Nothing of `this` is used after the wait: the answer comes even when the pipeline closes.
    const ImageLoadResult result = co_await answer;
    if (!result.succeeded())
        throw imageError(result.errorText, 1);
    co_return result.image;
}

std::optional<QImage> ImagePipeline::cachedImage(const QUrl &url) const
{
    const ImageAddress address(url);
    if (address.isRefused())
        return std::nullopt;
    if (const QImage *kept = m_memory.object(address.cacheKey()))
        return *kept;
    return std::nullopt;
}

void ImagePipeline::removeAllFromMemory()
{
    m_memory.clear();
}

void ImagePipeline::removeAllFromDisk()
{
    m_disk.clear();
}

QCoro::Task<> ImagePipeline::runLoad(QString key, QUrl url)
{
    // self turns null if the pipeline is destroyed during a suspension. After each wait, nothing
    // of this is touched once it is null.
    QPointer self(this);
    const ImageAddress address(std::move(url));
    // Options are copied before the first suspension, so the worker calls take values, not the
    // pipeline's members.
    const PhotoDecoder::Limits limits = m_options.decoderLimits;
    const qint64 maximumBytes = m_options.maximumEncodedBytes;
    ImageLoadResult result;
    try {
        if (address.source() == ImageAddress::Source::network) {
            // A copy goes to the worker. It holds only the folder and the bound, and every disk
            // operation takes its own lock or none.
            const ImageDiskCache disk = m_disk;
            const std::optional<QImage> kept = co_await QtConcurrent::run(&readKept, disk, key, limits);
            if (!self)
                co_return;
            if (kept) {
                result.image = *kept;
            } else {
                // A disk miss or an undecodable kept file leads here. The fetcher's exceptions
                // reach the catch blocks below.
                const QByteArray bytes = co_await m_fetcher->fetch(address.url(), maximumBytes);
                if (!self)
                    co_return;
                result.image = co_await QtConcurrent::run(&decodeAndKeep, disk, key, bytes, limits);
            }
        } else {
            // File and resource addresses never use the disk cache; only the memory cache keeps
            // them.
            result.image = co_await QtConcurrent::run(&readLocal, address.localPath(), maximumBytes, limits);
        }
    } catch (const ServiceError &error) {
        result.errorText = error.description();
    } catch (const std::exception &error) {
        qCWarning(lcImages) << "an image load failed:" << error.what();
        // The exception's text goes only to the log; callers get a generic text.
        result.errorText = u"The image could not be loaded."_s;
    }
    // If the pipeline was destroyed meanwhile, its destructor has already failed the waiters.
    if (!self)
        co_return;
    finish(key, result);
}

void ImagePipeline::finish(const QString &key, const ImageLoadResult &result)
{
    std::vector<Waiter> waiters = m_loads.take(key);
    // The cost is the decoded size in bytes, matching memoryCacheBytes. QCache does not keep an
    // image whose cost exceeds its bound, so such an image is answered but not cached.
    if (result.succeeded())
        m_memory.insert(key, new QImage(result.image), result.image.sizeInBytes());
    for (Waiter &waiter : waiters)
        deliver(std::move(waiter), result);
}

void ImagePipeline::deliver(Waiter waiter, const ImageLoadResult &result)
{
    // Always through the event loop: a caller is never answered inside its own call, and the
    // answer does not depend on the pipeline still being there. Without an application (a
    // pipeline outliving it) nothing runs any more.
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [waiter = std::move(waiter), result] {
            // A context that was given and since destroyed drops the answer. Without a context,
            // the answer is always delivered.
            if (waiter.hasContext && !waiter.context)
                return;
            waiter.done(result);
        },
        Qt::QueuedConnection);
}
