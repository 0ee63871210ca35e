#pragma once

#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/NotificationCenter.h"
#include "Platform/Reactive/Publisher.h"

#include <QObject>

#include <QCoroTask>

#include <optional>

class DeviceService;
class LinkOpener;
class Logger;
class SettingsStore;

/// Holds the notification permission status and the push token, asks for permission, shows
/// notifications that arrive in front as banners, and selects the tab of an opened notification.
class NotificationManager : public QObject, public NotificationCenterDelegate, public MessagingDelegate
{
    Q_OBJECT
    /// The last status read from the notification centre; NotDetermined until then.
    Q_PROPERTY(AuthorizationStatus authorizationStatus READ authorizationStatusValue NOTIFY authorizationStatusAssigned)

public:
    enum class AuthorizationStatus {
        NotDetermined,
        Denied,
        Authorized
    };
    Q_ENUM(AuthorizationStatus)

    /// Becomes the delegate of `center` and `messaging`, and refreshes the status now and on
    /// every return to the foreground. `standardSettings` holds "selectedTab". Every argument
    /// must outlive the manager.
    NotificationManager(DeviceService &deviceService, Logger &logger, SettingsStore &standardSettings,
                        NotificationCenter &center, Messaging &messaging, QObject *parent = nullptr);

    [[nodiscard]] const std::optional<AuthorizationStatus> &authorizationStatus() const { return m_authorizationStatus.value(); }
    [[nodiscard]] bool hasAuthorizationStatus() const { return authorizationStatus().has_value(); }
    [[nodiscard]] AuthorizationStatus authorizationStatusValue() const
    {
        return authorizationStatus().value_or(AuthorizationStatus::NotDetermined);
    }
    /// Current value first, then every assignment.
    [[nodiscard]] Reactive::Publisher<std::optional<AuthorizationStatus>> authorizationStatusPublisher() const
    {
        return m_authorizationStatus.publisher();
    }
    void setAuthorizationStatus(std::optional<AuthorizationStatus> status);

    [[nodiscard]] const std::optional<QString> &fcmToken() const { return m_fcmToken.value(); }
    /// Current value first, then every assignment (equal tokens included).
    [[nodiscard]] Reactive::Publisher<std::optional<QString>> fcmTokenPublisher() const { return m_fcmToken.publisher(); }

    /// The "selectedTab" setting; absent when it holds nothing.
    [[nodiscard]] std::optional<qint64> selectedTab() const;
    /// Stores `tab` (a TabItems value) in "selectedTab", which switches the main view's tab;
    /// screens call it to send the user to another tab.
    Q_INVOKABLE void setSelectedTab(qint64 tab);

    /// Asks for permission (alert, badge, sound) and answers whether it was granted. A failure is
    /// logged to the alert channel and answered false; never throws.
    virtual QCoro::Task<bool> requestAuth();
    /// "Enable Notifications": asks for permission; when it is not granted, opens the app's
    /// notification settings through `opener`.
    QCoro::Task<> enableNotifications(LinkOpener *opener);
    /// Reads the current status; assigns it later on the GUI thread.
    void refreshAuthorizationStatus();

    /// The tab an opened notification of `category` selects; absent for any other category.
    [[nodiscard]] static std::optional<int> tabForCategory(const QString &category);

    // NotificationCenterDelegate
    void willPresent(const UserNotification &notification, std::function<void(PresentationOptions)> completion) override;
    void didReceive(const NotificationResponse &response, std::function<void()> completion) override;
    // MessagingDelegate
    void didReceiveRegistrationToken(const std::optional<QString> &token) override;

Q_SIGNALS:
    void authorizationStatusAssigned();
    void fcmTokenAssigned();

private:
    static AuthorizationStatus fromCenter(NotificationAuthorizationStatus status);

    DeviceService &m_deviceService;
    Logger &m_logger;
    SettingsStore &m_settings;
    NotificationCenter &m_center;
    Messaging &m_messaging;
    Reactive::CurrentValueSubject<std::optional<AuthorizationStatus>> m_authorizationStatus{std::nullopt};
    Reactive::CurrentValueSubject<std::optional<QString>> m_fcmToken{std::nullopt};
    Reactive::CancellableSet m_cancellables;
};
