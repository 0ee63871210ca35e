#pragma once

// The app's core on a real local cloud for the generation end-to-end tests, and the fixture that
// prepares what the screens need on it.

#include "Core/Managers/AnalyticsManager.h"
#include "Core/Managers/LinkOpener.h"
#include "Core/Managers/NotificationManager.h"
#include "Core/Qml/CoreSingletons.h"
#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/NotificationCenter.h"
#include "tests/Support/LocalCoreGraph.h"
#include "tests/Support/RecordingUrlOpener.h"

#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QCoroSignal>

/// The back end of these tests: no seeded catalogue, training at once, generation after 1.5 s.
inline Cloud::BackendOptions backendOptions()
{
    Cloud::BackendOptions options;
    options.seedCatalogue = false;
    options.trainingDelay = std::chrono::milliseconds(0);
    options.generationDelay = std::chrono::milliseconds(1500);
    options.imagesPerGeneration = 3;
    options.remoteConfigSeed = QJsonObject{{QStringLiteral("model_flavor"), QStringLiteral("flux")},
                                           {QStringLiteral("request_training_per_week"), 5},
                                           {QStringLiteral("request_generation_per_week"), 5},
                                           {QStringLiteral("album_minimum_images"), 3}};
    return options;
}

/// The core with the managers the screens reach besides the hub.
struct Core : LocalCoreGraph
{
    explicit Core(const QString &folder, const QString &scratch)
        : LocalCoreGraph(folder, backendOptions(), Bundle::main())
        , notificationCenter(scratch + QStringLiteral("/notifications.ini"))
        , messaging(scratch)
        , notificationManager(device, logger, stores.standard(), notificationCenter, messaging)
    {
    }

    NotificationCenter notificationCenter;
    Messaging messaging;
    NotificationManager notificationManager;
    RecordingAnalytics analytics;
    AnalyticsManager analyticsManager{analytics};
    LinkOpener linkOpener{std::make_shared<RecordingUrlOpener>(), auth};
};

/// Prepares what the screens need on the cloud. Reached in QML as the `GenerationEndToEndFixtures` singleton of
/// Brivel.GenerationEndToEndTests.
class CloudFixture : public QObject
{
    Q_OBJECT
    /// True once the user is signed in with a trained album and a theme exists.
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    /// What went wrong while preparing; empty when nothing did.
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    /// The generation the hub returned for the request (a Generation value); null before.
    Q_PROPERTY(QVariant requested READ requested NOTIFY changed)

public:
    explicit CloudFixture(Core &core)
        : m_core(core)
    {}

    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] QString failure() const { return m_failure; }
    [[nodiscard]] QVariant requested() const { return m_requested; }

    /// Signs in, writes the theme "Golden hour" and a three-photo album, and trains it.
    Q_INVOKABLE void prepare() { run(this); }
    /// Asks the hub for a generation of the album with the theme.
    Q_INVOKABLE void request() { ask(this); }

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> run(QPointer<CloudFixture> self)
    {
        Core &core = self->m_core;
        try {
            if (!co_await core.hub.prepareUser())
                throw ServiceError(QStringLiteral("No sign-in."));
            core.cloud.database().setDocument(
                Cloud::DocumentPath({QStringLiteral("themes"), themeId()}),
                {{QStringLiteral("id"), themeId()}, {QStringLiteral("created_at"), Cloud::ServerTimestamp{}}, {QStringLiteral("name"), QStringLiteral("Golden hour")}, {QStringLiteral("description"), QStringLiteral("Warm light.")}, {QStringLiteral("collection"), QStringLiteral("c1")}, {QStringLiteral("disabled"), false}, {QStringLiteral("featured"), true}, {QStringLiteral("order"), qint64(1)}});
            AlbumBuilder builder;
            builder.albumId = albumId();
            builder.albumClass = BrivelManager::flavourAlbumClass(Bundle::main());
            builder.name = QStringLiteral("Biscuit");
            for (int i = 0; i < 3; ++i) {
                QImage image(1024, 1024, QImage::Format_RGB32);
                image.fill(QColor::fromHsv(i * 100, 180, 200));
                PhotosPickerItem picker;
                picker.itemIdentifier = QStringLiteral("/photos/%1.jpg").arg(i);
                builder.inputImageItems.append({picker, image, std::nullopt, std::nullopt});
            }
            if (!co_await core.hub.setAlbum(builder) || !co_await core.hub.uploadAlbum(builder))
                throw ServiceError(QStringLiteral("The album was not stored."));
            // Training needs the photo addresses on the album first.
            while (!hasPhotos(core))
                co_await qCoro(&core.hub, &BrivelManager::userAlbumsChanged);
            if (!co_await core.hub.requestAlbumTraining(albumId(), std::nullopt))
                throw ServiceError(QStringLiteral("Training was refused."));
            while (!isTrained(core))
                co_await qCoro(&core.hub, &BrivelManager::userAlbumsChanged);
            if (self) {
                self->m_ready = true;
                Q_EMIT self->changed();
            }
        } catch (const std::exception &error) {
            if (self) {
                self->m_failure = describeError(error);
                Q_EMIT self->changed();
            }
        }
    }

    static QCoro::Task<> ask(QPointer<CloudFixture> self)
    {
        const std::optional<Generation> generation =
            co_await self->m_core.hub.requestAlbumGeneration(albumId(), themeId());
        if (!self)
            co_return;
        if (generation)
            self->m_requested = QVariant::fromValue(*generation);
        else
            self->m_failure = QStringLiteral("No generation was returned.");
        Q_EMIT self->changed();
    }

    static QString albumId() { return QStringLiteral("7C1D2E3F-4A5B-4C6D-8E9F-0A1B2C3D4E5F"); }
    static QString themeId() { return QStringLiteral("golden-hour"); }
    static std::optional<Album> album(const Core &core)
    {
        for (const Album &a : core.hub.userAlbums().value_or(QList<Album>{}))
            if (a.id == albumId())
                return a;
        return std::nullopt;
    }
    static bool hasPhotos(const Core &core) { return album(core) && album(core)->imageURLs().size() == 3; }
    static bool isTrained(const Core &core) { return album(core) && album(core)->status == Album::Status::Trained; }

    Core &m_core;
    bool m_ready = false;
    QString m_failure;
    QVariant m_requested;
};
