#pragma once

// What the grid and viewer tests drive and read from QML (the `ViewerFixtures` singleton): network
// images whose loads a test holds back and lets go, the share services' calls, and the share
// sheet's photo library, pasteboard and opener.

#include "Core/Managers/AnalyticsManager.h"
#include "Core/Services/InstagramService.h"
#include "Core/Services/SnapService.h"
#include "Core/Services/TikTokService.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Images/ImageFetcher.h"
#include "Platform/Images/ImagePipeline.h"
#include "Platform/Images/PngData.h"
#include "Platform/Photos/LocalPhotoLibrary.h"
#include "Platform/Share/ActivityController.h"
#include "tests/Platform/Share/RecordingPasteboard.h"
#include "tests/Support/FakePhotoLibrary.h"
#include "tests/Support/RecordingTelemetry.h"
#include "tests/Support/RecordingUrlOpener.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <QCoroSignal>

/// Network bytes by address; a held address answers only once it is let go.
class GatedImageFetcher : public QObject, public ImageFetcher
{
    Q_OBJECT

public:
    QCoro::Task<QByteArray> fetch(QUrl url, qint64) override
    {
        QPointer self(this);
        const QString key = url.toString();
        ++requests[key];
        while (self && held.contains(key))
            co_await qCoro(this, &GatedImageFetcher::released);
        if (!self || !bodies.contains(key))
            throw ServiceError(QStringLiteral("Not found."), QStringLiteral("test"), 404);
        co_return bodies.value(key);
    }

    void release(const QString &key)
    {
        held.remove(key);
        Q_EMIT released();
    }

    QHash<QString, QByteArray> bodies;
    QSet<QString> held;
    QHash<QString, int> requests;

Q_SIGNALS:
    void released();
};

/// `ViewerFixtures.images`: addresses of uniform images served by the engine's pipeline.
class ViewerImages : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    ViewerImages()
    {
        auto fetcher = std::make_unique<GatedImageFetcher>();
        m_fetcher = fetcher.get();
        ImagePipeline::Options options;
        options.diskCacheFolder = m_dir.filePath(QStringLiteral("cache"));
        m_pipeline = std::make_unique<ImagePipeline>(options, std::move(fetcher));
    }

    [[nodiscard]] ImagePipeline *pipeline() const { return m_pipeline.get(); }

    /// A new address of a `width` x `height` image of `colour`; `held` keeps its load waiting.
    Q_INVOKABLE QUrl serve(const QColor &colour, int width = 512, int height = 512, bool held = false)
    {
        const QUrl url(QStringLiteral("https://images.test/%1.png").arg(++m_served));
        provide(url, colour, width, height);
        if (held)
            m_fetcher->held.insert(url.toString());
        return url;
    }
    /// An address that answers "not found" (until provide()).
    Q_INVOKABLE QUrl missing() { return QUrl(QStringLiteral("https://images.test/missing-%1.png").arg(++m_served)); }
    /// From now on `url` answers with a `width` x `height` image of `colour`.
    Q_INVOKABLE void provide(const QUrl &url, const QColor &colour, int width = 512, int height = 512)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        m_fetcher->bodies.insert(url.toString(), pngData(image).value_or(QByteArray()));
    }
    Q_INVOKABLE void release(const QUrl &url) { m_fetcher->release(url.toString()); }
    /// How often the network was asked for `url`.
    Q_INVOKABLE int requests(const QUrl &url) const { return m_fetcher->requests.value(url.toString()); }

private:
    QTemporaryDir m_dir;
    GatedImageFetcher *m_fetcher = nullptr;
    std::unique_ptr<ImagePipeline> m_pipeline;
    int m_served = 0;
};

/// What every share call reports to the recorder.
class ShareJournal
{
public:
    virtual ~ShareJournal() = default;
    /// Throws when shares are set to fail.
    virtual void shared(const QString &target, const QImage &image) = 0;
};

class JournalInstagramService final : public InstagramService
{
public:
    explicit JournalInstagramService(ShareJournal &journal)
        : InstagramService(QString(), std::make_shared<RecordingPasteboard>(), std::make_shared<RecordingUrlOpener>())
        , m_journal(journal)
    {
    }
    QCoro::Task<> share(QImage image) override
    {
        m_journal.shared(QStringLiteral("instagram"), image);
        co_return;
    }

private:
    ShareJournal &m_journal;
};

class JournalSnapService final : public SnapService
{
public:
    explicit JournalSnapService(ShareJournal &journal)
        : SnapService(std::make_unique<SnapchatApi>(std::make_unique<RecordingPasteboard>(), std::make_unique<RecordingUrlOpener>()))
        , m_journal(journal)
    {
    }
    QCoro::Task<> shareSticker(QImage image) override
    {
        m_journal.shared(QStringLiteral("snapchat"), image);
        co_return;
    }

private:
    ShareJournal &m_journal;
};

class JournalTikTokService final : public TikTokService
{
public:
    explicit JournalTikTokService(ShareJournal &journal)
        : TikTokService(std::make_unique<TikTokShareRequest>(), std::make_shared<FakePhotoLibrary>())
        , m_journal(journal)
    {
    }
    QCoro::Task<> share(QImage image) override
    {
        m_journal.shared(QStringLiteral("tiktok"), image);
        co_return;
    }

private:
    ShareJournal &m_journal;
};

/// `ViewerFixtures.sharing`: the share services' calls, the analytics events, and what the share
/// sheet's activities did.
class SharingRecorder : public QObject, public ShareJournal
{
    Q_OBJECT
    QML_ANONYMOUS
    /// Every share call, in order: {target, eventsBefore (analytics events logged by then),
    /// typeBefore (the last "share" event's "type" by then), width, height (pixels), points
    /// (the side in points), centre (the colour in the middle)}.
    Q_PROPERTY(QVariantList calls READ calls NOTIFY changed)
    /// The analytics events, as "name" or "name:type".
    Q_PROPERTY(QStringList events READ events NOTIFY changed)
    /// Share calls throw.
    Q_PROPERTY(bool failShares MEMBER failShares)
    /// The photos in the library: {name, format, width, height}.
    Q_PROPERTY(QVariantList libraryPhotos READ libraryPhotos)
    /// The pixel size of the PNG on the pasteboard; empty without one.
    Q_PROPERTY(QSize pasteboardImageSize READ pasteboardImageSize)
    /// The addresses handed to the opener, in order.
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY changed)

public:
    explicit SharingRecorder(RecordingAnalytics &analytics)
        : m_analytics(analytics)
        , m_pasteboard(std::make_shared<RecordingPasteboard>())
        , m_opener(std::make_shared<RecordingUrlOpener>())
    {
        m_opener->installed = true;
        connect(m_opener.get(), &RecordingUrlOpener::openedUrlsChanged, this, &SharingRecorder::changed);
    }

    JournalInstagramService instagram{*this};
    JournalSnapService snap{*this};
    JournalTikTokService tikTok{*this};

    void shared(const QString &target, const QImage &image) override
    {
        const QString lastType = lastShareType();
        m_calls.append(QVariantMap{
            {QStringLiteral("target"), target},
            {QStringLiteral("eventsBefore"), int(m_analytics.events.size())},
            {QStringLiteral("typeBefore"), lastType},
            {QStringLiteral("width"), image.width()},
            {QStringLiteral("height"), image.height()},
            {QStringLiteral("points"), image.deviceIndependentSize().width()},
            {QStringLiteral("centre"), image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2)},
        });
        Q_EMIT changed();
        if (failShares)
            throw ServiceError(QStringLiteral("The target app is not installed."), QStringLiteral("test"));
    }

    [[nodiscard]] QVariantList calls() const { return m_calls; }
    [[nodiscard]] QStringList events() const
    {
        QStringList list;
        for (qsizetype i = 0; i < m_analytics.events.size(); ++i) {
            const auto &parameters = m_analytics.eventParameters.at(std::size_t(i));
            list << (parameters ? m_analytics.events.at(i) + u':' + parameters->value(QStringLiteral("type")).toString()
                                : m_analytics.events.at(i));
        }
        return list;
    }

    /// The share sheet's services: a photo library in a folder of this run, a recording
    /// pasteboard and an opener that takes every address.
    [[nodiscard]] ActivityController::Services sheetServices() const
    {
        return {std::make_shared<LocalPhotoLibrary>(m_dir.filePath(QStringLiteral("library"))), m_pasteboard, m_opener,
                m_dir.filePath(QStringLiteral("exports"))};
    }

    [[nodiscard]] QVariantList libraryPhotos() const
    {
        QVariantList list;
        const QDir folder(m_dir.filePath(QStringLiteral("library")));
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QImageReader reader(folder.filePath(name));
            const QSize size = reader.size();
            list.append(QVariantMap{{QStringLiteral("name"), name},
                                    {QStringLiteral("format"), QString::fromLatin1(reader.format())},
                                    {QStringLiteral("width"), size.width()},
                                    {QStringLiteral("height"), size.height()}});
        }
        return list;
    }
    [[nodiscard]] QSize pasteboardImageSize() const
    {
        const QList<PasteboardItem> items = m_pasteboard->items();
        if (items.size() != 1)
            return {};
        return QImage::fromData(items.first().value(QStringLiteral("public.png")).toByteArray(), "PNG").size();
    }
    [[nodiscard]] QStringList openedUrls() const { return m_opener->openedUrls(); }
    /// The pixel size of the image file at `url`; empty when it is not one.
    Q_INVOKABLE QSize fileImageSize(const QUrl &url) const { return QImageReader(url.toLocalFile()).size(); }

    /// Makes the library's folder impossible to create, so that saving fails.
    Q_INVOKABLE void blockLibrary()
    {
        QFile blocker(m_dir.filePath(QStringLiteral("library")));
        blocker.open(QIODevice::WriteOnly);
    }

    Q_INVOKABLE void reset()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("library")));
        failShares = false;
        m_calls.clear();
        m_analytics.events.clear();
        m_analytics.eventParameters.clear();
        m_opener->log->clear();
        m_pasteboard->setItems({}, {});
        QDir(m_dir.filePath(QStringLiteral("library"))).removeRecursively();
        Q_EMIT changed();
    }

    bool failShares = false;

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] QString lastShareType() const
    {
        for (auto i = qsizetype(m_analytics.eventParameters.size()) - 1; i >= 0; --i) {
            const auto &parameters = m_analytics.eventParameters.at(std::size_t(i));
            if (m_analytics.events.at(i) == QStringLiteral("share") && parameters)
                return parameters->value(QStringLiteral("type")).toString();
        }
        return {};
    }

    RecordingAnalytics &m_analytics;
    QTemporaryDir m_dir;
    QVariantList m_calls;
    std::shared_ptr<RecordingPasteboard> m_pasteboard;
    std::shared_ptr<RecordingUrlOpener> m_opener;
};

/// The `ViewerFixtures` singleton: the engine's images and the share services' recorder.
class ViewerFixtures : public QObject
{
    Q_OBJECT
    /// Images the engine's pipeline serves, each load held back on request.
    Q_PROPERTY(ViewerImages *images READ images CONSTANT)
    /// What the share services and the share sheet did.
    Q_PROPERTY(SharingRecorder *sharing READ sharing CONSTANT)

public:
    explicit ViewerFixtures(RecordingAnalytics &analytics)
        : m_sharing(analytics)
    {
    }

    [[nodiscard]] ViewerImages *images() { return &m_images; }
    [[nodiscard]] SharingRecorder *sharing() { return &m_sharing; }

private:
    ViewerImages m_images;
    SharingRecorder m_sharing;
};
