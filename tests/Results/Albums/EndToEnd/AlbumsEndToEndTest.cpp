// The Albums tab over the real local cloud, services and hub, with the notification manager, the
// push delivery of this install and short back-end delays.
#include "Core/Flavour/Flavour.h"
#include "Core/Managers/AdjustManager.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Managers/LinkOpener.h"
#include "Core/Managers/NotificationManager.h"
#include "Core/Qml/CoreSingletons.h"
#include "Platform/Cloud/Database/DocumentPath.h"
#include "Platform/Notifications/LocalPushDelivery.h"
#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/NotificationCenter.h"
#include "Platform/Telemetry/AttributionClient.h"
#include "Platform/Telemetry/TrackingAuthorization.h"
#include "tests/Support/LocalCoreGraph.h"
#include "tests/Support/QuickTestSetup.h"
#include "tests/Support/RecordingTelemetry.h"
#include "tests/Support/RecordingUrlOpener.h"

#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

Cloud::BackendOptions backendOptions()
{
    Cloud::BackendOptions options;
    options.trainingDelay = 300ms;
    options.generationDelay = 300ms;
    options.seedCatalogue = false;
    options.subject = isQuovixFlavour() ? Cloud::PortraitSubject::Person : Cloud::PortraitSubject::Pet;
    options.remoteConfigSeed = QJsonObject{{u"model_flavor"_s, u"flux"_s},
                                           {u"album_minimum_images"_s, 3},
                                           {u"request_training_per_week"_s, 2},
                                           {u"request_generation_per_week"_s, 5}};
    return options;
}

/// The core over a local cloud in a temporary folder, and the managers the screens reach.
struct EndToEndGraph
{
    QTemporaryDir dir;
    NotificationCenter center{dir.filePath(u"notifications.ini"_s)};
    Messaging messaging{dir.path()};
    LocalPushDelivery push{center, messaging, [] { return true; }};
    LocalCoreGraph core{dir.filePath(u"cloud"_s), backendOptions(), Bundle::main(), &push};
    NotificationManager notificationManager{core.device, core.logger, core.stores.standard(), center, messaging};
    RecordingAnalytics analytics;
    AnalyticsManager analyticsManager{analytics};
    LocalAttributionClient attribution{dir.path()};
    TrackingAuthorization tracking{dir.filePath(u"tracking.ini"_s)};
    AdjustManager adjustManager{core.auth, attribution, tracking};
    std::shared_ptr<RecordingUrlOpener> urlOpener = std::make_shared<RecordingUrlOpener>();
    LinkOpener linkOpener{urlOpener, core.auth};
};

} // namespace

/// What the QML test reads and answers: readiness, the notification centre and its prompt.
class EndToEndFixtures : public QObject
{
    Q_OBJECT
    Q_PROPERTY(NotificationCenter *notificationCenter READ notificationCenter CONSTANT)
    Q_PROPERTY(QStringList events READ events)

public:
    explicit EndToEndFixtures(EndToEndGraph &graph) : m_graph(graph) {}

    [[nodiscard]] NotificationCenter *notificationCenter() const { return &m_graph.center; }
    [[nodiscard]] QStringList events() const { return m_graph.analytics.events; }

    /// Signed in, the remote configuration active, the albums loaded and this install's push
    /// token recorded for the user.
    Q_INVOKABLE bool ready() const
    {
        const auto userId = m_graph.core.auth.userId();
        const auto token = m_graph.messaging.fcmToken();
        if (!m_graph.core.configFetched || !userId || !token || !m_graph.core.hub.userAlbumsLoaded())
            return false;
        return m_graph.core.cloud.database()
            .document(Cloud::DocumentPath({u"users"_s, *userId, u"push_tokens"_s, *token}))
            .exists();
    }
    Q_INVOKABLE bool permissionPromptShown() const { return m_graph.center.authorizationPromptVisible(); }
    Q_INVOKABLE void answerPermissionPrompt(bool allow) { m_graph.center.answerAuthorizationPrompt(allow); }

private:
    EndToEndGraph &m_graph;
};

class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        m_graph = std::make_unique<EndToEndGraph>();
        EndToEndGraph &graph = *m_graph;
        registerCoreSingletons({&graph.core.hub, &graph.notificationManager, &graph.adjustManager,
                                &graph.analyticsManager, &graph.linkOpener});
        QObject::connect(&graph.core.logger, &Logger::alertErrorAssigned, &errorQueue(), &AlertQueue::showError);
        // As the scene does: every push token goes to the hub, which records it for the user.
        QObject::connect(&graph.notificationManager, &NotificationManager::fcmTokenAssigned, &graph.core.hub,
                         [&graph] {
                             if (graph.notificationManager.fcmToken())
                                 graph.core.hub.addUserPushToken(*graph.notificationManager.fcmToken());
                         });
        graph.messaging.setApnsToken(QByteArrayLiteral("device-token"));
        graph.core.hub.prepareUser();
        m_fixtures = std::make_unique<EndToEndFixtures>(graph);
    }
    void prepareEngine(QQmlEngine *engine) override
    {
        engine->rootContext()->setContextProperty(u"e2e"_s, m_fixtures.get());
    }
    void tearDown() override
    {
        m_fixtures.reset();
        m_graph.reset();
    }

private:
    std::unique_ptr<EndToEndGraph> m_graph;
    std::unique_ptr<EndToEndFixtures> m_fixtures;
};

QUICK_TEST_MAIN_WITH_SETUP(AlbumsEndToEndTest, Setup)

#include "AlbumsEndToEndTest.moc"
