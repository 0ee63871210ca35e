#pragma once

#include <QDateTime>
#include "Platform/Settings/IniSettings.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <vector>

/// What a notification shows and carries.
struct NotificationContent
{
    QString title;
    QString body;
    /// The kind of notification ("TRAINING_SUCCESS", ...); may be empty.
    QString categoryIdentifier;
    /// The push payload.
    QVariantMap userInfo;
};

struct UserNotification
{
    QString identifier;
    QDateTime date;
    NotificationContent content;
};

/// The user opened a notification.
struct NotificationResponse
{
    UserNotification notification;
    /// "default" for a plain tap.
    QString actionIdentifier;
};

enum class NotificationAuthorizationStatus {
    NotDetermined,
    Denied,
    Authorized
};

/// How a notification that arrives while the app is in front is shown.
enum class PresentationOption {
    Banner = 1,
    Sound = 2,
    Badge = 4,
    List = 8
};
Q_DECLARE_FLAGS(PresentationOptions, PresentationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(PresentationOptions)

/// Receives the centre's questions and reports (the app's notification handler).
class NotificationCenterDelegate
{
public:
    virtual ~NotificationCenterDelegate() = default;
    /// A notification arrived while the app is in front; call `completion` with how to show it.
    virtual void willPresent(const UserNotification &notification,
                             std::function<void(PresentationOptions)> completion) = 0;
    /// The user opened a notification; call `completion` when the work is done.
    virtual void didReceive(const NotificationResponse &response, std::function<void()> completion) = 0;
};

/// Stand-in of the system notification centre: authorisation with a prompt of our own (status
/// kept for the install), the system's settings page of the app's notifications (a switch the
/// user sets after a refusal), in-app banners for notifications that arrive in front, the list
/// of delivered notifications, and taps handed to the delegate (queued until one is set).
class NotificationCenter : public QObject
{
    Q_OBJECT
    /// The banner on screen: title and body; empty when none.
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerBody READ bannerBody NOTIFY bannerChanged)
    Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY bannerChanged)
    /// True while the settings page of the app's notifications is open.
    Q_PROPERTY(bool settingsPageVisible READ settingsPageVisible NOTIFY settingsPageVisibleChanged)
    /// The page's switch: the status is authorised.
    Q_PROPERTY(bool notificationsAllowed READ notificationsAllowed NOTIFY authorizationStatusChanged)

public:
    /// @param settingsFile INI file keeping the authorisation status; a path that is not a
    /// regular file keeps nothing (the status stays not determined).
    explicit NotificationCenter(QString settingsFile, QObject *parent = nullptr);

    /// The address of the system's settings page for this app's notifications.
    [[nodiscard]] static QUrl settingsPageUrl();

    /// Sets the delegate (not owned) and hands it the taps that waited for one.
    void setDelegate(NotificationCenterDelegate *delegate);

    /// Asks for permission: the first time a prompt is shown; later calls answer the kept
    /// decision. @throws ServiceError when the answer could not be kept, or the centre fails
    /// (fault injection in tests).
    virtual QCoro::Task<bool> requestAuthorization();
    /// Reads the status; `completion` runs later (queued) on the GUI thread.
    virtual void getAuthorizationStatus(std::function<void(NotificationAuthorizationStatus)> completion);
    [[nodiscard]] NotificationAuthorizationStatus authorizationStatus() const;

    /// A push arrived. In front (the app active): the delegate decides how to show it; else it
    /// goes to the delivered list, as the system would show it.
    void deliver(const UserNotification &notification, bool appInFront);
    /// Notifications the system keeps (those shown in the list); newest last.
    [[nodiscard]] const std::vector<UserNotification> &deliveredNotifications() const { return m_delivered; }

    /// The user opened a notification (a banner tap, or a tap on a delivered one at launch).
    void open(const UserNotification &notification, const QString &actionIdentifier = QStringLiteral("default"));

    [[nodiscard]] QString bannerTitle() const { return m_banner ? m_banner->content.title : QString(); }
    [[nodiscard]] QString bannerBody() const { return m_banner ? m_banner->content.body : QString(); }
    [[nodiscard]] bool bannerVisible() const { return m_banner.has_value(); }
    /// True while the permission prompt waits for the user.
    [[nodiscard]] bool authorizationPromptVisible() const { return m_promptOpen; }
    [[nodiscard]] bool settingsPageVisible() const { return m_settingsPageOpen; }
    [[nodiscard]] bool notificationsAllowed() const
    {
        return authorizationStatus() == NotificationAuthorizationStatus::Authorized;
    }

    /// Opens the settings page (nothing when it is open already).
    void openSettingsPage();
    /// The user set the page's switch: the status becomes authorised or denied at once and is
    /// kept, as the system keeps it; the app reads it on its return to the foreground. False
    /// when it could not be kept: the status stays as it was and the switch follows it.
    Q_INVOKABLE bool setNotificationsAllowed(bool allowed);
    /// The user left the page.
    Q_INVOKABLE void closeSettingsPage();

    /// The banner was tapped: opens its notification and hides it.
    Q_INVOKABLE void tapBanner();
    /// The banner timed out or was swiped away.
    Q_INVOKABLE void dismissBanner();
    /// The user's answer to the permission prompt.
    Q_INVOKABLE void answerAuthorizationPrompt(bool allow);

Q_SIGNALS:
    void bannerChanged();
    void authorizationPromptVisibleChanged();
    /// The user answered the prompt.
    void authorizationPromptAnswered(bool allowed);
    /// The kept status changed (the prompt's answer or the settings page's switch).
    void authorizationStatusChanged();
    void settingsPageVisibleChanged();
    /// The user left the settings page, back to the app.
    void settingsPageClosed();

private:
    bool storeStatus(NotificationAuthorizationStatus status);

    IniSettings m_settings;
    NotificationCenterDelegate *m_delegate = nullptr;
    std::vector<NotificationResponse> m_queuedResponses;
    std::vector<UserNotification> m_delivered;
    std::optional<UserNotification> m_banner;
    bool m_promptOpen = false;
    bool m_settingsPageOpen = false;
};
