#pragma once

#include "Platform/Device/ApplicationLifecycle.h"
#include "Platform/Device/DeviceInfo.h"
#include "Platform/Reactive/Publisher.h"

#include <QDateTime>
#include <QObject>

#include <optional>

/// What the app knows of the device: its model, name and system, read once, and a signal each
/// time the app is about to return to the foreground.
class DeviceService : public QObject
{
    Q_OBJECT

public:
    /// One return to the foreground.
    struct Notification
    {
        /// When it was posted.
        QDateTime postedAt;
        friend bool operator==(const Notification &, const Notification &) = default;
    };

    /// Keeps the facts of `device` (fixed for the life of the process) and follows `lifecycle`,
    /// which must outlive the service.
    DeviceService(const DeviceInfo &device, ApplicationLifecycle &lifecycle, QObject *parent = nullptr);

    [[nodiscard]] const QString &deviceModel() const { return m_deviceModel; }
    [[nodiscard]] const QString &deviceName() const { return m_deviceName; }
    [[nodiscard]] const QString &osName() const { return m_osName; }
    [[nodiscard]] const QString &osVersion() const { return m_osVersion; }

    /// The last return to the foreground; absent until the first one.
    [[nodiscard]] const std::optional<Notification> &willEnterForegroundNotification() const
    {
        return m_willEnterForegroundNotification.value();
    }
    /// Assigns and announces, also when equal.
    void setWillEnterForegroundNotification(std::optional<Notification> notification);
    /// Sends the current value to each new subscriber, then every assigned one.
    [[nodiscard]] Reactive::Publisher<std::optional<Notification>> willEnterForegroundNotificationPublisher() const
    {
        return m_willEnterForegroundNotification.publisher();
    }

Q_SIGNALS:
    /// Every assignment of the foreground notification.
    void willEnterForegroundNotificationAssigned();

private:
    QString m_deviceModel;
    QString m_deviceName;
    QString m_osName;
    QString m_osVersion;
    Reactive::CurrentValueSubject<std::optional<Notification>> m_willEnterForegroundNotification{std::nullopt};
};
