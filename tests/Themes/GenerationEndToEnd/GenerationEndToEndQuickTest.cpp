// The screens over the app's core on a real local cloud, its back end's delays short: a trained
// album and a theme are made through the hub, and the generation is requested through it.
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Managers/LinkOpener.h"
#include "Core/Managers/NotificationManager.h"
#include "Core/Qml/CoreSingletons.h"
#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/NotificationCenter.h"
#include "tests/Support/LocalCoreGraph.h"
#include "tests/Support/QuickTestSetup.h"
#include "tests/Support/RecordingUrlOpener.h"

#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QCoroSignal>
#include <QtQuickTest>

using namespace Qt::StringLiterals;

namespace {

Cloud::BackendOptions backendOptions()
{
    Cloud::BackendOptions options;
    options.seedCatalogue = false;
    options.trainingDelay = std::chrono::milliseconds(0);
    options.generationDelay = std::chrono::milliseconds(1500);
    options.imagesPerGeneration = 3;
    options.remoteConfigSeed = QJsonObject{{u"model_flavor"_s, u"flux"_s},
                                           {u"request_training_per_week"_s, 5},
                                           {u"request_generation_per_week"_s, 5},
                                           {u"album_minimum_images"_s, 3}};
    return options;
}

/// The core with the managers the screens reach besides the hub.
struct Core : LocalCoreGraph
{
    explicit Core(const QString &folder, const QString &scratch)
        : LocalCoreGraph(folder, backendOptions(), Bundle::main())
        , notificationCenter(scratch + u"/notifications.ini"_s)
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

} // namespace

/// Prepares what the screens need on the cloud. Reached in QML as `cloud`.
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
    explicit CloudFixture(Core &core) : m_core(core) {}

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
                throw ServiceError(u"No sign-in."_s);
            core.cloud.database().setDocument(
                Cloud::DocumentPath({u"themes"_s, themeId()}),
                {{u"id"_s, themeId()}, {u"created_at"_s, Cloud::ServerTimestamp{}}, {u"name"_s, u"Golden hour"_s},
                 {u"description"_s, u"Warm light."_s}, {u"collection"_s, u"c1"_s}, {u"disabled"_s, false},
                 {u"featured"_s, true}, {u"order"_s, qint64(1)}});
            AlbumBuilder builder;
            builder.albumId = albumId();
            builder.albumClass = BrivelManager::flavourAlbumClass(Bundle::main());
            builder.name = u"Biscuit"_s;
            for (int i = 0; i < 3; ++i) {
                QImage image(1024, 1024, QImage::Format_RGB32);
                image.fill(QColor::fromHsv(i * 100, 180, 200));
                PhotosPickerItem picker;
                picker.itemIdentifier = u"/photos/%1.jpg"_s.arg(i);
                builder.inputImageItems.append({picker, image, std::nullopt, std::nullopt});
            }
            if (!co_await core.hub.setAlbum(builder) || !co_await core.hub.uploadAlbum(builder))
                throw ServiceError(u"The album was not stored."_s);
            // Training needs the photo addresses on the album first.
            while (!hasPhotos(core))
                co_await qCoro(&core.hub, &BrivelManager::userAlbumsChanged);
            if (!co_await core.hub.requestAlbumTraining(albumId(), std::nullopt))
                throw ServiceError(u"Training was refused."_s);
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
            self->m_failure = u"No generation was returned."_s;
        Q_EMIT self->changed();
    }

    static QString albumId() { return u"7C1D2E3F-4A5B-4C6D-8E9F-0A1B2C3D4E5F"_s; }
    static QString themeId() { return u"golden-hour"_s; }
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

class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        m_core = std::make_unique<Core>(m_folder.filePath(u"cloud"_s), m_folder.path());
        m_fixture = std::make_unique<CloudFixture>(*m_core);
        registerCoreSingletons({.brivelManager = &m_core->hub,
                                .notificationManager = &m_core->notificationManager,
                                .analyticsManager = &m_core->analyticsManager,
                                .linkOpener = &m_core->linkOpener});
        QObject::connect(&m_core->logger, &Logger::alertErrorAssigned, &errorQueue(), &AlertQueue::showError);
    }
    void prepareEngine(QQmlEngine *engine) override
    {
        engine->rootContext()->setContextProperty(u"cloud"_s, m_fixture.get());
    }
    void tearDown() override
    {
        m_fixture.reset();
        m_core.reset();
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Core> m_core;
    std::unique_ptr<CloudFixture> m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(GenerationEndToEndQuickTest, Setup)

#include "GenerationEndToEndQuickTest.moc"
