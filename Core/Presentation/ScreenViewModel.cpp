/*
 * Holds each service a screen reaches as a QPointer, which goes null if that object is destroyed,
 * and emits a change signal only when a pointer really changes. It relays the notification
 * manager's status signal and runs the permission request as a coroutine, guarded by a flag so
 * only one request runs at a time.
 */
#include "Core/Presentation/ScreenViewModel.h"

#include "Core/Hub/BrivelManager.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Managers/LinkOpener.h"
#include "Core/Managers/NotificationManager.h"

ScreenViewModel::ScreenViewModel(QObject *parent)
    : QObject(parent)
{
}

ScreenViewModel::~ScreenViewModel() = default;

BrivelManager *ScreenViewModel::manager() const { return m_manager; }
NotificationManager *ScreenViewModel::notifications() const { return m_notifications; }
AnalyticsManager *ScreenViewModel::analytics() const { return m_analytics; }
LinkOpener *ScreenViewModel::linkOpener() const { return m_linkOpener; }

void ScreenViewModel::setManager(BrivelManager *manager)
{
    if (m_manager == manager)
        return;
    m_manager = manager;
    Q_EMIT managerChanged();
}

void ScreenViewModel::setNotifications(NotificationManager *notifications)
{
    if (m_notifications == notifications)
        return;
    // Drops the old manager's link first; otherwise its status signal would keep firing
    // notificationStatusChanged. An empty connection disconnects nothing.
    disconnect(m_statusConnection);
    m_notifications = notifications;
    if (notifications)
        m_statusConnection = connect(notifications, &NotificationManager::authorizationStatusAssigned, this,
                                     &ScreenViewModel::notificationStatusChanged);
    Q_EMIT notificationsChanged();
    // The new manager, or none, may have a different status, so screens re-read it.
    Q_EMIT notificationStatusChanged();
}

void ScreenViewModel::setAnalytics(AnalyticsManager *analytics)
{
    if (m_analytics == analytics)
        return;
    m_analytics = analytics;
    Q_EMIT analyticsChanged();
}

void ScreenViewModel::setLinkOpener(LinkOpener *linkOpener)
{
    if (m_linkOpener == linkOpener)
        return;
    m_linkOpener = linkOpener;
    Q_EMIT linkOpenerChanged();
}

bool ScreenViewModel::notificationsNotAuthorized() const
{
    // No manager or no status yet gives false, so nothing prompts before the status is known.
    return m_notifications && m_notifications->hasAuthorizationStatus()
        && m_notifications->authorizationStatusValue() != NotificationManager::AuthorizationStatus::Authorized;
}

void ScreenViewModel::askForNotifications()
{
    // Repeated taps are ignored while a request is still asking.
    if (m_askingPermission || !m_notifications)
        return;
    // The returned task is not awaited; the flag is set before its first suspension.
    runAskForNotifications();
}

QCoro::Task<> ScreenViewModel::runAskForNotifications()
{
    // The view model may be destroyed while awaiting, so the flag is cleared only if it still
    // exists.
    QPointer self(this);
    m_askingPermission = true;
    co_await m_notifications->enableNotifications(m_linkOpener);
    if (self)
        m_askingPermission = false;
}

void ScreenViewModel::openSupportMail(const QString &kind, const QString &id)
{
    // Without a link opener the call does nothing.
    if (m_linkOpener)
        m_linkOpener->openSupportMail(kind, id);
}
