#pragma once

// The app's services and managers over fakes, for tests of screens and view models: no cloud, no
// files outside a temporary folder. Build a hub over it (RecordingBrivelManager, or BrivelManager
// itself) and register the managers as the QML singletons.

#include "Core/Hub/BrivelManager.h"
#include "Core/Managers/AdjustManager.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Managers/LinkOpener.h"
#include "Core/Managers/NotificationManager.h"
#include "Core/Qml/CoreSingletons.h"
#include "Core/Services/AuthenticationService.h"
#include "Core/Services/DeviceService.h"
#include "Core/Services/FirestoreService.h"
#include "Core/Services/FunctionsService.h"
#include "Core/Services/InstagramService.h"
#include "Core/Services/RemoteConfigService.h"
#include "Core/Services/SnapService.h"
#include "Core/Services/StorageService.h"
#include "Core/Services/TikTokService.h"
#include "Core/Services/UserDefaultsService.h"
#include "Orbanix/Logger.h"
#include "Platform/Device/ApplicationLifecycle.h"
#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/NotificationCenter.h"
#include "Platform/Notifications/NotificationSettingsOpener.h"
#include "Platform/Telemetry/AttributionClient.h"
#include "Platform/Telemetry/TrackingAuthorization.h"
#include "tests/Support/FakeAuthClient.h"
#include "tests/Support/FakeDatabase.h"
#include "tests/Support/FakeFunctionsClient.h"
#include "tests/Support/FakeRemoteConfigClient.h"
#include "tests/Support/FakeSettingsStores.h"
#include "tests/Support/FakeStorageClient.h"
#include "tests/Support/RecordingTelemetry.h"
#include "tests/Support/RecordingUrlOpener.h"

#include <QSettings>
#include <QTemporaryDir>

/// Every service the hub and the managers are built over, all fakes; the remote configuration's
/// fetch fails, so only active values set by the test count.
struct FakeServiceGraph
{
    QTemporaryDir dir;
    RecordingCrashReporter reporter;
    Logger logger{reporter};
    Cloud::FakeAuthClient authClient;
    AuthenticationService auth{authClient};
    Cloud::FakeDatabase database;
    FirestoreService firestore{database, logger};
    Cloud::FakeStorageClient storageClient;
    StorageService storage{storageClient};
    Cloud::FakeFunctionsClient functionsClient;
    FunctionsService functions{functionsClient};
    FakeSettingsStores stores;
    UserDefaultsService defaults{stores};
    Cloud::FakeRemoteConfigClient remoteConfigClient;
    RemoteConfigService remoteConfig{(remoteConfigClient.fetchStatus = Cloud::RemoteConfigFetchStatus::Failure,
                                      remoteConfigClient),
                                     Bundle(QStringLiteral("app.tests"))};
    ApplicationLifecycle lifecycle;
    DeviceService device{DeviceInfo{QStringLiteral("Desktop"), QStringLiteral("host"), QStringLiteral("Linux"),
                                    QStringLiteral("12")},
                         lifecycle};
    TikTokService tikTok{std::make_unique<TikTokShareRequest>()};
    SnapService snap{std::make_unique<SnapchatApi>()};
    InstagramService instagram;

    /// The hub's services: these, with `feeds` as the database service (a hand-driven one).
    [[nodiscard]] BrivelManager::Services hubServices(FirestoreService &feeds)
    {
        return {auth, feeds, storage, functions, defaults, remoteConfig, device, tikTok, snap, instagram, logger};
    }
    [[nodiscard]] BrivelManager::Services hubServices() { return hubServices(firestore); }

    /// Assigns the notification permission status: "none" (not read yet), "notDetermined",
    /// "denied" or "authorized".
    void setNotificationStatus(const QString &status)
    {
        using Status = NotificationManager::AuthorizationStatus;
        std::optional<Status> value;
        if (status == u"notDetermined")
            value = Status::NotDetermined;
        else if (status == u"denied")
            value = Status::Denied;
        else if (status == u"authorized")
            value = Status::Authorized;
        notificationManager.setAuthorizationStatus(value);
    }

    // The managers the screens reach besides the hub.
    NotificationCenter notificationCenter{dir.filePath(QStringLiteral("notifications.ini"))};
    Messaging messaging{dir.path()};
    NotificationManager notificationManager{device, logger, stores.standard(), notificationCenter, messaging};
    RecordingAnalytics analytics;
    AnalyticsManager analyticsManager{analytics};
    LocalAttributionClient attribution{dir.path()};
    TrackingAuthorization tracking{dir.filePath(QStringLiteral("tracking.ini"))};
    AdjustManager adjustManager{auth, attribution, tracking};
    /// Records every address handed to other apps; no app takes one unless `installed` is set,
    /// and the notification settings address opens the centre's settings page.
    std::shared_ptr<RecordingUrlOpener> urlOpener = [this] {
        auto opener = std::make_shared<RecordingUrlOpener>();
        opener->system = std::make_shared<NotificationSettingsOpener>(notificationCenter, lifecycle);
        return opener;
    }();
    LinkOpener linkOpener{urlOpener, auth};

    /// The singletons of Brivel.Core: `hub` and the managers of this graph.
    [[nodiscard]] CoreSingletons coreSingletons(BrivelManager &hub)
    {
        return {&hub, &notificationManager, &adjustManager, &analyticsManager, &linkOpener};
    }

    /// The centre forgets the user's answer (the next request prompts again) and its settings
    /// page is closed.
    void forgetNotificationPermission()
    {
        notificationCenter.closeSettingsPage();
        // The centre keeps the answer in its settings file, whose contents every QSettings of the
        // process shares.
        QSettings(dir.filePath(QStringLiteral("notifications.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("notifications/authorizationStatus"), 0);
    }
};
