#pragma once

// The app's core over a local cloud in a temporary folder for the Albums end-to-end tests, and
// what the QML test reads and answers on it.

#include "Core/Flavour/Flavour.h"
#include "Core/Managers/AdjustManager.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Managers/LinkOpener.h"
#include "Core/Managers/NotificationManager.h"
#include "Platform/Cloud/Database/DocumentPath.h"
#include "Platform/Notifications/LocalPushDelivery.h"
#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/NotificationCenter.h"
#include "Platform/Telemetry/AttributionClient.h"
#include "Platform/Telemetry/TrackingAuthorization.h"
#include "tests/Support/LocalCoreGraph.h"
#include "tests/Support/RecordingTelemetry.h"
#include "tests/Support/RecordingUrlOpener.h"

#include <QJsonObject>
#include <QTemporaryDir>

/// The back end of these tests: no seeded catalogue, training and generation after 300 ms.
inline Cloud::BackendOptions backendOptions()
{
    Cloud::BackendOptions options;
    options.trainingDelay = std::chrono::milliseconds(300);
    options.generationDelay = std::chrono::milliseconds(300);
    options.seedCatalogue = false;
    options.subject = isQuovixFlavour() ? Cloud::PortraitSubject::Person : Cloud::PortraitSubject::Pet;
    options.remoteConfigSeed = QJsonObject{{QStringLiteral("model_flavor"), QStringLiteral("flux")},
                                           {QStringLiteral("album_minimum_images"), 3},
                                           {QStringLiteral("request_training_per_week"), 2},
                                           {QStringLiteral("request_generation_per_week"), 5}};
    return options;
}

/// The core over a local cloud in a temporary folder, and the managers the screens reach.
struct EndToEndGraph
{
    QTemporaryDir dir;
    NotificationCenter center{dir.filePath(QStringLiteral("notifications.ini"))};
    Messaging messaging{dir.path()};
    LocalPushDelivery push{center, messaging, [] { return true; }};
    LocalCoreGraph core{dir.filePath(QStringLiteral("cloud")), backendOptions(), Bundle::main(), &push};
    NotificationManager notificationManager{core.device, core.logger, core.stores.standard(), center, messaging};
    RecordingAnalytics analytics;
    AnalyticsManager analyticsManager{analytics};
    LocalAttributionClient attribution{dir.path()};
    TrackingAuthorization tracking{dir.filePath(QStringLiteral("tracking.ini"))};
    AdjustManager adjustManager{core.auth, attribution, tracking};
    std::shared_ptr<RecordingUrlOpener> urlOpener = std::make_shared<RecordingUrlOpener>();
    LinkOpener linkOpener{urlOpener, core.auth};
};

/// What the QML test reads and answers (the `AlbumsEndToEndFixtures` singleton): readiness, the
/// notification centre and its prompt.
class EndToEndFixtures : public QObject
{
    Q_OBJECT
    Q_PROPERTY(NotificationCenter *notificationCenter READ notificationCenter CONSTANT)
    Q_PROPERTY(QStringList events READ events)
    /// Signed in, the remote configuration active, the albums loaded and this install's push
    /// token recorded for the user.
    Q_PROPERTY(bool ready READ ready)
    /// True while the permission prompt waits for the user.
    Q_PROPERTY(bool permissionPromptShown READ permissionPromptShown NOTIFY changed)

public:
    explicit EndToEndFixtures(EndToEndGraph &graph)
        : m_graph(graph)
    {
        connect(&graph.center, &NotificationCenter::authorizationPromptVisibleChanged, this, &EndToEndFixtures::changed);
    }

    [[nodiscard]] NotificationCenter *notificationCenter() const { return &m_graph.center; }
    [[nodiscard]] QStringList events() const { return m_graph.analytics.events; }

    [[nodiscard]] bool ready() const
    {
        const auto userId = m_graph.core.auth.userId();
        const auto token = m_graph.messaging.fcmToken();
        if (!m_graph.core.configFetched || !userId || !token || !m_graph.core.hub.userAlbumsLoaded())
            return false;
        return m_graph.core.cloud.database()
            .document(Cloud::DocumentPath({QStringLiteral("users"), *userId, QStringLiteral("push_tokens"), *token}))
            .exists();
    }
    [[nodiscard]] bool permissionPromptShown() const { return m_graph.center.authorizationPromptVisible(); }
    Q_INVOKABLE void answerPermissionPrompt(bool allow) { m_graph.center.answerAuthorizationPrompt(allow); }

Q_SIGNALS:
    void changed();

private:
    EndToEndGraph &m_graph;
};
