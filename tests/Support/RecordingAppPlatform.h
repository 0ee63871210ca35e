/*
 * Gives the app an AppPlatform made of fakes, all members of one object, with the file-backed
 * parts under its temporary folder. Each accessor logs its name to `calls` through record() before
 * returning its member; the cloud accessors go through cloud(), which also logs a misuse when
 * configureCloud() has not run yet. A test can thus check the order in which start-up asks for
 * parts, and that it installs a provider factory and configures the cloud before touching any
 * cloud handle.
 */
#pragma once

#include "App/AppPlatform.h"
#include "Platform/AppCheck/AppCheck.h"
#include "tests/Support/FakeAuthClient.h"
#include "tests/Support/FakeDatabase.h"
#include "tests/Support/FakeFunctionsClient.h"
#include "tests/Support/FakeRemoteConfigClient.h"
#include "tests/Support/FakeStorageClient.h"
#include "Platform/Device/ApplicationLifecycle.h"
#include "Platform/Device/DeviceInfo.h"
#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/NotificationCenter.h"
#include "Platform/Notifications/PushRegistration.h"
#include "tests/Support/FakeSettingsStores.h"
#include "Platform/Share/TikTokOpenSdk.h"
#include "Platform/Store/StoreReview.h"
#include "Platform/Telemetry/AttributionClient.h"
#include "Platform/Telemetry/TrackingAuthorization.h"
#include "tests/Support/RecordingTelemetry.h"
#include "tests/Support/RecordingUrlOpener.h"

#include <QStringList>
#include <QTemporaryDir>

#include <optional>

/// The platform over fakes, in a temporary folder. `calls` lists every request in order, by
/// name; the cloud handles fail the test (through `misuses`) when asked for before the cloud
/// was configured.
class RecordingAppPlatform : public AppPlatform
{
public:
    // These members read `dir`, which is declared before them, so the folder exists when they get
    // their paths; declaration order, not this list, decides the order of construction.
    RecordingAppPlatform()
        : notifications(dir.filePath(QStringLiteral("notifications.ini")))
        , messagingService(dir.path())
        , registration(dir.path())
        , attributionClient(dir.path())
        , trackingAuthorization(dir.filePath(QStringLiteral("tracking.ini")))
        , review(dir.filePath(QStringLiteral("review.ini")))
    {
    }

    // Every request is logged again, so calls may hold the same name several times.
    CrashReporter &crashReporter() override { return record(u"crashReporter", crashes); }
    void installAppCheckProviderFactory(std::unique_ptr<AppCheckProviderFactory> factory) override
    {
        calls << QStringLiteral("installAppCheckProviderFactory");
        appCheck.setProviderFactory(std::move(factory));
    }
    // configured is set even without a factory: the misuse is logged once here, and later cloud
    // requests are not flagged.
    void configureCloud() override
    {
        calls << QStringLiteral("configureCloud");
        if (!appCheck.hasFactory())
            misuses << QStringLiteral("configured without a provider factory");
        configured = true;
        // Configures app check under the "[DEFAULT]" app name with bundleIdentifier, which a test
        // may change before this call.
        appCheck.configure(CloudApp{QStringLiteral("[DEFAULT]"), bundleIdentifier});
    }
    // Asked before configureCloud(), this logs "auth" in calls and "auth before configureCloud" in
    // misuses, then still returns the fake.
    Cloud::AuthClient &auth() override { return cloud(u"auth", authClient); }
    Cloud::Database &database() override { return cloud(u"database", db); }
    Cloud::StorageClient &storage() override { return cloud(u"storage", storageClient); }
    Cloud::FunctionsClient &functions() override { return cloud(u"functions", functionsClient); }
    Cloud::RemoteConfigClient &remoteConfig() override { return cloud(u"remoteConfig", remoteConfigClient); }
    SettingsStores &settingsStores() override { return record(u"settingsStores", settings); }
    const DeviceInfo &deviceInfo() override { return record(u"deviceInfo", device); }
    ApplicationLifecycle &lifecycle() override { return record(u"lifecycle", appLifecycle); }
    TikTokOpenSdk &tikTok() override { return record(u"tikTok", tikTokSdk); }
    // Only logged; nothing else is set up.
    void initializeSnapKit() override { calls << QStringLiteral("initializeSnapKit"); }
    NotificationCenter &notificationCenter() override { return record(u"notificationCenter", notifications); }
    Messaging &messaging() override { return record(u"messaging", messagingService); }
    PushRegistration &pushRegistration() override { return record(u"pushRegistration", registration); }
    AttributionClient &attribution() override { return record(u"attribution", attributionClient); }
    TrackingAuthorization &tracking() override { return record(u"tracking", trackingAuthorization); }
    AnalyticsClient &analytics() override { return record(u"analytics", analyticsClient); }
    StoreReview &storeReview() override { return record(u"storeReview", review); }
    // Unlike the other parts, not logged in calls.
    std::shared_ptr<UrlOpener> urlOpener() override { return opener; }

    QTemporaryDir dir;
    QStringList calls;
    QStringList misuses;
    // Set only by configureCloud() and read by cloud().
    bool configured = false;
    // Handed to app check on configuration.
    QString bundleIdentifier = QStringLiteral("app.test");
    AppCheck appCheck;
    RecordingCrashReporter crashes;
    Cloud::FakeAuthClient authClient;
    Cloud::FakeDatabase db;
    Cloud::FakeStorageClient storageClient;
    Cloud::FakeFunctionsClient functionsClient;
    Cloud::FakeRemoteConfigClient remoteConfigClient;
    FakeSettingsStores settings;
    // Default-constructed: whatever DeviceInfo holds by default is what the app sees.
    DeviceInfo device;
    ApplicationLifecycle appLifecycle;
    TikTokOpenSdk tikTokSdk;
    NotificationCenter notifications;
    Messaging messagingService;
    PushRegistration registration;
    LocalAttributionClient attributionClient;
    TrackingAuthorization trackingAuthorization;
    RecordingAnalytics analyticsClient;
    StoreReview review;
    // Shared, so the app and the test hold the same opener and the test sees what was opened.
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();

private:
    // Appends the name, then returns the same member by reference, so repeats are logged too.
    template<typename T>
    T &record(QStringView name, T &object)
    {
        calls << name.toString();
        return object;
    }
    template<typename T>
    T &cloud(QStringView name, T &object)
    {
        // Checked before logging, so an early cloud request adds to both misuses and calls.
        if (!configured)
            misuses << name.toString() + QStringLiteral(" before configureCloud");
        return record(name, object);
    }
};
