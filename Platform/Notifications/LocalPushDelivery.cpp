/*
 * Turns a local back-end push into a notification for this install, once its token and the
 * permission check pass.
 */
#include "Platform/Notifications/LocalPushDelivery.h"

#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/NotificationCenter.h"

#include <QUuid>

LocalPushDelivery::LocalPushDelivery(NotificationCenter &center, Messaging &messaging, std::function<bool()> appInFront)
    : m_center(center)
    , m_messaging(messaging)
    , m_appInFront(std::move(appInFront))
{
}

void LocalPushDelivery::send(const Cloud::PushMessage &message)
{
    // The push is dropped when there is no token yet or when it is meant for another device's
    // token.
    if (!m_messaging.fcmToken() || *m_messaging.fcmToken() != message.token)
        return;
    // The system shows nothing without permission.
    if (m_center.authorizationStatus() != NotificationAuthorizationStatus::Authorized)
        return;
    UserNotification notification{QUuid::createUuid().toString(QUuid::WithoutBraces),
                                  QDateTime::currentDateTimeUtc(),
                                  {message.title, message.body, message.category, message.data}};
    // An empty appInFront counts as background, so the notification goes to the delivered list.
    m_center.deliver(notification, m_appInFront && m_appInFront());
}
