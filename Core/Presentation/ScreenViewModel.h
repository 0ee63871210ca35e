#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class AnalyticsManager;
class BrivelManager;
class LinkOpener;
class NotificationManager;
Q_MOC_INCLUDE("Core/Hub/BrivelManager.h")
Q_MOC_INCLUDE("Core/Managers/AnalyticsManager.h")
Q_MOC_INCLUDE("Core/Managers/LinkOpener.h")
Q_MOC_INCLUDE("Core/Managers/NotificationManager.h")

/// The base of every screen's view model: the services a screen reaches (the hub, notifications,
/// analytics, the link opener), each set once by the screen from the singletons and left null
/// where the screen needs none, and the screen's `appeared()`/`disappeared()` hooks.
class ScreenViewModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    /// The hub.
    Q_PROPERTY(BrivelManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    /// Notification permission and the selected tab.
    Q_PROPERTY(NotificationManager *notifications READ notifications WRITE setNotifications NOTIFY notificationsChanged)
    /// Analytics events.
    Q_PROPERTY(AnalyticsManager *analytics READ analytics WRITE setAnalytics NOTIFY analyticsChanged)
    /// Pages, the support mail and the notification settings.
    Q_PROPERTY(LinkOpener *linkOpener READ linkOpener WRITE setLinkOpener NOTIFY linkOpenerChanged)

public:
    explicit ScreenViewModel(QObject *parent = nullptr);
    ~ScreenViewModel() override;

    [[nodiscard]] BrivelManager *manager() const;
    void setManager(BrivelManager *manager);
    [[nodiscard]] NotificationManager *notifications() const;
    void setNotifications(NotificationManager *notifications);
    [[nodiscard]] AnalyticsManager *analytics() const;
    void setAnalytics(AnalyticsManager *analytics);
    [[nodiscard]] LinkOpener *linkOpener() const;
    void setLinkOpener(LinkOpener *linkOpener);

    /// The screen came on screen (its tab current, top of its stack, no cover above it).
    Q_INVOKABLE virtual void appeared() {}
    /// The screen left the screen.
    Q_INVOKABLE virtual void disappeared() {}

Q_SIGNALS:
    void managerChanged();
    void notificationsChanged();
    void analyticsChanged();
    void linkOpenerChanged();
    /// The notification permission status was assigned, or the notification manager replaced.
    void notificationStatusChanged();

protected:
    /// True when the notification permission status is known and is not authorised.
    [[nodiscard]] bool notificationsNotAuthorized() const;
    /// "Enable Notifications": asks for permission; when it is not granted, opens the app's
    /// notification settings. Ignored while a request is still asking.
    void askForNotifications();
    /// The support mail naming the user and the record shown (`kind` "album", "generation").
    void openSupportMail(const QString &kind, const QString &id);

private:
    QCoro::Task<> runAskForNotifications();

    QPointer<BrivelManager> m_manager;
    QPointer<NotificationManager> m_notifications;
    QPointer<AnalyticsManager> m_analytics;
    QPointer<LinkOpener> m_linkOpener;
    QMetaObject::Connection m_statusConnection;
    bool m_askingPermission = false;
};
