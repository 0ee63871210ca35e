/*
 * Copies the device's four descriptive strings at construction and turns each willEnterForeground
 * of the lifecycle into a UTC-stamped notification, published through a current-value subject and
 * a Qt signal.
 */
#include "Core/Services/DeviceService.h"

DeviceService::DeviceService(const DeviceInfo &device, ApplicationLifecycle &lifecycle, QObject *parent)
    : QObject(parent)
    , m_deviceModel(device.model)
    , m_deviceName(device.name)
    , m_osName(device.systemName)
    , m_osVersion(device.systemVersion)
{
    // With `this` as the context object, Qt drops the connection when the service is destroyed.
    connect(&lifecycle, &ApplicationLifecycle::willEnterForeground, this,
            [this] { setWillEnterForegroundNotification(Notification{QDateTime::currentDateTimeUtc()}); });
}

void DeviceService::setWillEnterForegroundNotification(std::optional<Notification> notification)
{
    m_willEnterForegroundNotification.send(notification);
    Q_EMIT willEnterForegroundNotificationAssigned();
}
