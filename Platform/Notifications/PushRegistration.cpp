#include "Platform/Notifications/PushRegistration.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

using namespace Qt::StringLiterals;

PushRegistration::PushRegistration(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{}

void PushRegistration::registerForRemoteNotifications(std::function<void(QByteArray)> didRegister)
{
    QTimer::singleShot(0, this, [this, didRegister = std::move(didRegister)] {
        if (didRegister)
            didRegister(deviceToken());
    });
}

QByteArray PushRegistration::deviceToken()
{
    QFile file(m_folder + u"/device_token"_s);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray stored = QByteArray::fromHex(file.readAll().trimmed());
        if (stored.size() == 32)
            return stored;
        file.close();
    }
    QByteArray token(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(token.begin(), token.end());
    QDir().mkpath(m_folder);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(token.toHex());
    return token;
}
