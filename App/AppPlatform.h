#pragma once

#include <memory>

class AnalyticsClient;
class AppCheckProviderFactory;
class ApplicationLifecycle;
class AttributionClient;
class CrashReporter;
class Messaging;
class NotificationCenter;
class PushRegistration;
class SettingsStores;
class StoreReview;
class TikTokOpenSdk;
class TrackingAuthorization;
class UrlOpener;
struct DeviceInfo;
namespace Cloud {
class AuthClient;
class Database;
class FunctionsClient;
class RemoteConfigClient;
class StorageClient;
} // namespace Cloud

/// The outside components the app is built on: the cloud, the system's notification, tracking,
/// review and push services, the share and attribution kits, telemetry sinks. The app builds its
/// service graph from one of these; the cloud handles are valid only after configureCloud().
/// Every object returned lives as long as the platform.
class AppPlatform
{
public:
    virtual ~AppPlatform() = default;

    [[nodiscard]] virtual CrashReporter &crashReporter() = 0;
    /// Installs the attestation provider factory; must come before configureCloud().
    virtual void installAppCheckProviderFactory(std::unique_ptr<AppCheckProviderFactory> factory) = 0;
    /// Configures the default cloud app (once).
    virtual void configureCloud() = 0;

    [[nodiscard]] virtual Cloud::AuthClient &auth() = 0;
    [[nodiscard]] virtual Cloud::Database &database() = 0;
    [[nodiscard]] virtual Cloud::StorageClient &storage() = 0;
    [[nodiscard]] virtual Cloud::FunctionsClient &functions() = 0;
    [[nodiscard]] virtual Cloud::RemoteConfigClient &remoteConfig() = 0;

    [[nodiscard]] virtual SettingsStores &settingsStores() = 0;
    [[nodiscard]] virtual const DeviceInfo &deviceInfo() = 0;
    [[nodiscard]] virtual ApplicationLifecycle &lifecycle() = 0;

    [[nodiscard]] virtual TikTokOpenSdk &tikTok() = 0;
    /// Initialises the Snapchat kit; its API objects may be made afterwards.
    virtual void initializeSnapKit() = 0;

    [[nodiscard]] virtual NotificationCenter &notificationCenter() = 0;
    [[nodiscard]] virtual Messaging &messaging() = 0;
    [[nodiscard]] virtual PushRegistration &pushRegistration() = 0;
    [[nodiscard]] virtual AttributionClient &attribution() = 0;
    [[nodiscard]] virtual TrackingAuthorization &tracking() = 0;
    [[nodiscard]] virtual AnalyticsClient &analytics() = 0;
    [[nodiscard]] virtual StoreReview &storeReview() = 0;
    /// Opens addresses in other apps (pages, mail).
    [[nodiscard]] virtual std::shared_ptr<UrlOpener> urlOpener() = 0;
};
