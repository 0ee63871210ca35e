#pragma once

#include "App/AppPlatform.h"
#include "Platform/Bundle/Bundle.h"

#include <QFuture>
#include <QString>

#include <memory>

class AppCheck;
class LocalPushDelivery;
namespace Cloud {
class LocalCloud;
}

/// The platform of this machine: the embedded local cloud and our stand-ins of the system and
/// kit services, all kept under one data folder (the app's data location by default):
/// "cloud/" (the local cloud), "telemetry/" (crash reports, analytics, attribution),
/// "system/" (notification, tracking and review decisions, the push registration). The folder and
/// everything in it are owner-only.
class LocalAppPlatform : public AppPlatform
{
public:
    /// @param dataFolder where everything is kept; the settings stores use their own default
    /// folder unless `settingsFolder` is given.
    explicit LocalAppPlatform(Bundle bundle, QString dataFolder = defaultDataFolder(), QString settingsFolder = {});
    ~LocalAppPlatform() override;

    /// QStandardPaths::AppDataLocation.
    [[nodiscard]] static QString defaultDataFolder();

    [[nodiscard]] CrashReporter &crashReporter() override;
    /// Sends the fatal crashes of earlier launches and records this process's fatal signals from
    /// now on (JsonLinesCrashReporter::start). Called once by the app's main: the signal handler
    /// is process-wide, so tests that make a platform leave it out.
    void startCrashReporting();
    void installAppCheckProviderFactory(std::unique_ptr<AppCheckProviderFactory> factory) override;
    /// Opens the local cloud (the back end's portraits show pets in the Brivel flavour, people
    /// otherwise) and starts its back end; the catalogue is seeded in the background.
    /// @throws ServiceError when the cloud's database cannot be opened.
    void configureCloud() override;

    [[nodiscard]] Cloud::AuthClient &auth() override;
    [[nodiscard]] Cloud::Database &database() override;
    [[nodiscard]] Cloud::StorageClient &storage() override;
    [[nodiscard]] Cloud::FunctionsClient &functions() override;
    [[nodiscard]] Cloud::RemoteConfigClient &remoteConfig() override;

    [[nodiscard]] SettingsStores &settingsStores() override;
    [[nodiscard]] const DeviceInfo &deviceInfo() override;
    [[nodiscard]] ApplicationLifecycle &lifecycle() override;

    [[nodiscard]] TikTokOpenSdk &tikTok() override;
    void initializeSnapKit() override;

    [[nodiscard]] NotificationCenter &notificationCenter() override;
    [[nodiscard]] Messaging &messaging() override;
    [[nodiscard]] PushRegistration &pushRegistration() override;
    [[nodiscard]] AttributionClient &attribution() override;
    [[nodiscard]] TrackingAuthorization &tracking() override;
    [[nodiscard]] AnalyticsClient &analytics() override;
    [[nodiscard]] StoreReview &storeReview() override;
    [[nodiscard]] std::shared_ptr<UrlOpener> urlOpener() override;

    /// The attestation of the configured cloud app.
    [[nodiscard]] AppCheck &appCheck() { return *m_appCheck; }
    /// The configured local cloud. @throws ServiceError before configureCloud().
    [[nodiscard]] Cloud::LocalCloud &cloud();

private:
    struct Parts;
    Bundle m_bundle;
    QString m_dataFolder;
    std::unique_ptr<AppCheck> m_appCheck;
    std::unique_ptr<Parts> m_parts;
    std::unique_ptr<LocalPushDelivery> m_pushDelivery;
    std::unique_ptr<Cloud::LocalCloud> m_cloud;
    QFuture<void> m_restricting; // what is below the data folder, brought to owner-only
};
