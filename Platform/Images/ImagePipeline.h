#pragma once

#include "Platform/Images/ImageDiskCache.h"
#include "Platform/Images/ImageFetcher.h"
#include "Platform/Images/ImageLoadResult.h"
#include "Platform/Images/ImagePipelineOptions.h"

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// The app's one way to images by address, shared by QML (the remote image provider and
/// RemoteImage) and C++. Reads file, qrc and https addresses, and http ones on this machine
/// (ImageAddress); refuses every other. Decoded images are kept in a memory cache bounded by
/// bytes; the encoded bytes of network images also in a disk cache under the app's cache
/// folder, so they survive the memory cache and the process. Each address is loaded once at a
/// time however many callers ask: callers that ask while it loads wait for that load. Reading
/// and decoding run off the GUI thread under the photo decoder's limits (PhotoDecoder), so a
/// corrupt or oversized image is refused with an error. Lives on the GUI thread.
class ImagePipeline : public QObject
{
    Q_OBJECT

public:
    using Options = ImagePipelineOptions;

    /// Receives a load's outcome, once, on the GUI thread.
    using Completion = std::function<void(const ImageLoadResult &result)>;

    /// With the default options and Qt's network access.
    ImagePipeline();
    /// @param fetcher reads network addresses; Qt's network access when null.
    explicit ImagePipeline(Options options, std::unique_ptr<ImageFetcher> fetcher = {}, QObject *parent = nullptr);
    /// Loads still running end with a failure for their callers.
    ~ImagePipeline() override;

    /// "<QStandardPaths::CacheLocation>/images": where the disk cache is unless the options say.
    [[nodiscard]] static QString defaultDiskCacheFolder();
    /// The options in use, the disk cache's folder filled in.
    [[nodiscard]] const Options &options() const { return m_options; }

    /// Loads the image at `url` and calls `done` exactly once with it or with the failure, on
    /// the GUI thread and never before this call returns (also for a memory-cache hit). When
    /// `context` is given and destroyed first, `done` is dropped instead.
    void loadImage(QUrl url, Completion done, QObject *context = nullptr);
    /// The same as a task.
    /// @throws ServiceError when the address is refused or the image cannot be read or decoded.
    QCoro::Task<QImage> image(QUrl url);

    /// The image kept in memory for `url`; absent when it is not there.
    [[nodiscard]] std::optional<QImage> cachedImage(const QUrl &url) const;
    /// Empties the memory cache (the disk cache keeps its images).
    void removeAllFromMemory();
    /// Empties the disk cache; blocks on the file system.
    void removeAllFromDisk();
    /// Bytes of the decoded images kept in memory.
    [[nodiscard]] qint64 memoryCacheCost() const { return m_memory.totalCost(); }
    /// Addresses being loaded now.
    [[nodiscard]] int loadsInFlight() const { return int(m_loads.size()); }

private:
    struct Waiter
    {
        Completion done;
        QPointer<QObject> context;
        bool hasContext = false;
    };

    QCoro::Task<> runLoad(QString key, QUrl url);
    void finish(const QString &key, const ImageLoadResult &result);
    static void deliver(Waiter waiter, const ImageLoadResult &result);

    Options m_options;
    ImageDiskCache m_disk;
    std::unique_ptr<ImageFetcher> m_fetcher;
    QCache<QString, QImage> m_memory;
    QHash<QString, std::vector<Waiter>> m_loads;
};
