/*
 * Keeps the app's notification state. It is the delegate of both the notification centre and the
 * messaging client, publishes the authorization status and the messaging token, and stores in
 * settings the tab a tapped notification should open. The status is refreshed on each foreground
 * notification the device publishes and after an authorization request, and is assigned on the
 * manager's thread. Each incoming notification's payload goes to the messaging client before it is
 * shown as a banner or, when tapped, turned into a selected tab.
 */
#include "Core/Managers/NotificationManager.h"

#include "Core/Managers/LinkOpener.h"
#include "Core/Managers/TabItems.h"
#include "Core/Services/DeviceService.h"
#include "Orbanix/Logger.h"
#include "Platform/Settings/SettingsStore.h"

#include <QFuture>
#include <QPointer>
#include <QPromise>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

NotificationManager::NotificationManager(DeviceService &deviceService, Logger &logger, SettingsStore &standardSettings,
                                         NotificationCenter &center, Messaging &messaging, QObject *parent)
    : QObject(parent)
    , m_deviceService(deviceService)
    , m_logger(logger)
    , m_settings(standardSettings)
    , m_center(center)
    , m_messaging(messaging)
{
    m_center.setDelegate(this);
    m_messaging.setDelegate(this);
    // The publisher hands over its current value at once, so the first refresh happens now.
    m_cancellables.insert(m_deviceService.willEnterForegroundNotificationPublisher().sink(
        [this](const std::optional<DeviceService::Notification> &) { refreshAuthorizationStatus(); }));
}

void NotificationManager::setAuthorizationStatus(std::optional<AuthorizationStatus> status)
{
    // The subject holds the new value before the signal, and the signal fires even when the status
    // has not changed.
    m_authorizationStatus.send(status);
    Q_EMIT authorizationStatusAssigned();
}

NotificationManager::AuthorizationStatus NotificationManager::fromCenter(NotificationAuthorizationStatus status)
{
    switch (status) {
    case NotificationAuthorizationStatus::NotDetermined: return AuthorizationStatus::NotDetermined;
    case NotificationAuthorizationStatus::Denied: return AuthorizationStatus::Denied;
    case NotificationAuthorizationStatus::Authorized: return AuthorizationStatus::Authorized;
    }
    // Reached only by a value outside the three enumerators, which is treated as not yet asked.
    return AuthorizationStatus::NotDetermined;
}

std::optional<qint64> NotificationManager::selectedTab() const
{
    const QVariant value = m_settings.value(QString::fromUtf16(selectedTabKey));
    // Nothing stored, or a value that does not convert to a whole number, gives no tab; a "2"
    // stored as text still reads as 2.
    bool ok = false;
    const qint64 tab = value.toLongLong(&ok);
    return value.isValid() && ok ? std::optional(tab) : std::nullopt;
}

void NotificationManager::setSelectedTab(qint64 tab)
{
    m_settings.setValue(QString::fromUtf16(selectedTabKey), tab);
}

void NotificationManager::refreshAuthorizationStatus()
{
    QPointer self(this);
    m_center.getAuthorizationStatus([self](NotificationAuthorizationStatus status) {
        // The centre may answer on any thread: assign on ours.
        if (!self)
            return;
        // self is checked again inside the queued call because the manager may be destroyed
        // between the answer and the call running.
        QMetaObject::invokeMethod(
            self.data(), [self, status] {
                if (self)
                    self->setAuthorizationStatus(fromCenter(status));
            },
            Qt::QueuedConnection);
    });
}

namespace {

QFuture<NotificationAuthorizationStatus> currentStatus(NotificationCenter &center)
{
    // The promise is shared with the callback so that it lives until the centre answers.
    auto promise = std::make_shared<QPromise<NotificationAuthorizationStatus>>();
    promise->start();
    QFuture<NotificationAuthorizationStatus> future = promise->future();
    center.getAuthorizationStatus([promise](NotificationAuthorizationStatus status) {
        promise->addResult(status);
        promise->finish();
    });
    return future;
}

} // namespace

QCoro::Task<bool> NotificationManager::requestAuth()
{
    QPointer self(this);
    bool granted = false;
    try {
        // A thrown request is logged, counts as not granted and leaves the published status as it
        // was.
        granted = co_await m_center.requestAuthorization();
    } catch (const std::exception &error) {
        if (self)
            m_logger.log(u"requestAuth()"_s, error, {Logger::Output::Alert});
        co_return false;
    }
    // Each await may outlive the manager, so self is checked before its members are used again.
    if (!self)
        co_return granted;
    // The status is read back from the centre, so the published value follows the centre whether
    // or not permission was granted.
    const NotificationAuthorizationStatus status = co_await currentStatus(m_center);
    if (!self)
        co_return granted;
    setAuthorizationStatus(fromCenter(status));
    co_return granted;
}

QCoro::Task<> NotificationManager::enableNotifications(LinkOpener *opener)
{
    QPointer<LinkOpener> guardedOpener(opener);
    QPointer self(this);
    const bool granted = co_await requestAuth();
    // A refusal sends the user to the system's notification settings, but only while both the
    // manager and the opener still exist.
    if (self && !granted && guardedOpener)
        guardedOpener->open(LinkOpener::notificationSettingsUrl());
}

std::optional<int> NotificationManager::tabForCategory(const QString &category)
{
    // Training success and generation failure lead to Home, training failure to Albums and
    // generation success to Generations; any other category selects no tab.
    if (category == u"TRAINING_SUCCESS")
        return rawValue(TabItems::home);
    if (category == u"TRAINING_FAILED")
        return rawValue(TabItems::albums);
    if (category == u"GENERATION_SUCCESS")
        return rawValue(TabItems::generations);
    if (category == u"GENERATION_FAILED")
        return rawValue(TabItems::home);
    return std::nullopt;
}

void NotificationManager::willPresent(const UserNotification &notification,
                                      std::function<void(PresentationOptions)> completion)
{
    m_messaging.appDidReceiveMessage(notification.content.userInfo);
    // The payload reaches the messaging client first; the notification is then shown as a banner.
    completion(PresentationOption::Banner);
}

void NotificationManager::didReceive(const NotificationResponse &response, std::function<void()> completion)
{
    m_messaging.appDidReceiveMessage(response.notification.content.userInfo);
    // The tab is only written to settings here, and selectedTab reads it back.
    if (const auto tab = tabForCategory(response.notification.content.categoryIdentifier))
        setSelectedTab(*tab);
    completion();
}

void NotificationManager::didReceiveRegistrationToken(const std::optional<QString> &token)
{
    // An absent token is sent too, then announced like any other.
    m_fcmToken.send(token);
    Q_EMIT fcmTokenAssigned();
}
