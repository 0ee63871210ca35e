#pragma once

#include "Platform/Bundle/Bundle.h"
#include "Platform/Reactive/Cancellable.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AdjustManager;
class AlertQueue;
class AnalyticsManager;
class AppDelegate;
class AppPlatform;
class AuthenticationService;
class BrivelManager;
class DeviceService;
class FirestoreService;
class FunctionsService;
class LinkOpener;
class InstagramService;
class Logger;
class NotificationCenter;
class NotificationManager;
class RemoteConfigService;
class SettingsStore;
class SnapService;
class StorageService;
class StoreReview;
class TikTokService;
class TrackingAuthorization;
class UserDefaultsService;
Q_MOC_INCLUDE("Platform/Notifications/NotificationCenter.h")
Q_MOC_INCLUDE("Platform/Settings/SettingsStore.h")
Q_MOC_INCLUDE("Platform/Store/StoreReview.h")
Q_MOC_INCLUDE("Platform/Telemetry/TrackingAuthorization.h")
Q_MOC_INCLUDE("Platform/UI/AlertQueue.h")

/// The app: builds every service and manager once, in a fixed order, on a platform, and runs
/// the scene's reactions (sign-in and attribution start, the analytics user id, push tokens to
/// the hub, logged errors and system prompts to the window's alerts). QML reaches the window's
/// own objects through the properties below; the hub, the managers and the link opener are its
/// singletons.
class BrivelApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the executable's entry point")
    /// The window's alerts: "Error" alerts and the system's permission prompts.
    Q_PROPERTY(AlertQueue *alerts READ alerts CONSTANT)
    /// The standard settings store ("selectedTab").
    Q_PROPERTY(SettingsStore *standardSettings READ standardSettings CONSTANT)
    /// Shows banners of notifications that arrive in front.
    Q_PROPERTY(NotificationCenter *notificationCenter READ notificationCenter CONSTANT)
    /// The store's rating prompt.
    Q_PROPERTY(StoreReview *storeReview READ storeReview CONSTANT)
    /// The bundle's name ("Quovix", "Brivel").
    Q_PROPERTY(QString appName READ appName CONSTANT)

public:
    /// Builds the graph on `platform` (which must outlive the app) for `bundle`.
    /// @throws ServiceError when the cloud cannot be configured.
    explicit BrivelApp(AppPlatform &platform, Bundle bundle = Bundle::main(), QObject *parent = nullptr);
    ~BrivelApp() override;

    /// Makes the application delegate and tells it the app launched.
    void launch(const std::optional<QVariantMap> &launchOptions = std::nullopt);
    /// The root view was shown: starts the two start tasks and the scene's reactions (once).
    Q_INVOKABLE void sceneAppeared();

    /// Makes the hub, the three managers and the link opener the QML singletons of Brivel.Core.
    void registerQmlSingletons();

    [[nodiscard]] AlertQueue *alerts() const { return m_alerts.get(); }
    [[nodiscard]] SettingsStore *standardSettings() const;
    [[nodiscard]] NotificationCenter *notificationCenter() const;
    [[nodiscard]] StoreReview *storeReview() const;
    [[nodiscard]] BrivelManager *brivelManager() const { return m_brivelManager.get(); }
    [[nodiscard]] AdjustManager *adjustManager() const { return m_adjustManager.get(); }
    [[nodiscard]] AnalyticsManager *analyticsManager() const { return m_analyticsManager.get(); }
    [[nodiscard]] NotificationManager *notificationManager() const { return m_notificationManager.get(); }
    [[nodiscard]] Logger &logger() const { return *m_logger; }
    [[nodiscard]] AppDelegate *appDelegate() const { return m_appDelegate.get(); }
    [[nodiscard]] QString appName() const;

private:
    void showTrackingPrompt();
    void showNotificationPrompt();

    AppPlatform &m_platform;
    Bundle m_bundle;
    std::unique_ptr<AppDelegate> m_appDelegate;
    std::unique_ptr<Logger> m_logger;
    std::unique_ptr<AuthenticationService> m_authenticationService;
    std::unique_ptr<FirestoreService> m_firestoreService;
    std::unique_ptr<StorageService> m_storageService;
    std::unique_ptr<FunctionsService> m_functionsService;
    std::unique_ptr<UserDefaultsService> m_userDefaultsService;
    std::unique_ptr<RemoteConfigService> m_remoteConfigService;
    std::unique_ptr<DeviceService> m_deviceService;
    std::unique_ptr<TikTokService> m_tikTokService;
    std::unique_ptr<SnapService> m_snapService;
    std::unique_ptr<InstagramService> m_instagramService;
    std::unique_ptr<BrivelManager> m_brivelManager;
    std::unique_ptr<NotificationManager> m_notificationManager;
    std::unique_ptr<AdjustManager> m_adjustManager;
    std::unique_ptr<AnalyticsManager> m_analyticsManager;
    std::unique_ptr<LinkOpener> m_linkOpener;
    std::unique_ptr<AlertQueue> m_alerts;
    Reactive::CancellableSet m_sceneSubscriptions;
    bool m_sceneStarted = false;
    std::optional<QString> m_reportedUserId;
    int m_trackingPromptId = 0;
    int m_notificationPromptId = 0;
};
