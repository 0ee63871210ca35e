#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

/// Stand-in of the system's registration for remote notifications: the device token of this
/// install (made once, kept in a file), handed back on the GUI thread after every registration.
class PushRegistration : public QObject
{
    Q_OBJECT
public:
    /// @param folder where "device_token" is kept.
    explicit PushRegistration(QString folder, QObject *parent = nullptr);

    /// Registers; `didRegister` gets the device token later (queued).
    virtual void registerForRemoteNotifications(std::function<void(QByteArray)> didRegister);

private:
    [[nodiscard]] QByteArray deviceToken();

    QString m_folder;
};
