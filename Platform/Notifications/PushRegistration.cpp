/*
 * Hands out this install's 32-byte device token. It is read from a hex file in the folder, or made
 * anew from the system random generator and written there.
 */
#include "Platform/Notifications/PushRegistration.h"

#include "Platform/Files/OwnFile.h"

#include <QRandomGenerator>
#include <QTimer>

using namespace Qt::StringLiterals;

PushRegistration::PushRegistration(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{}

void PushRegistration::registerForRemoteNotifications(std::function<void(QByteArray)> didRegister)
{
    // The callback runs on a later pass of the event loop; the timer's context drops it if this
    // object is destroyed first.
    QTimer::singleShot(0, this, [this, didRegister = std::move(didRegister)] {
        if (didRegister)
            didRegister(deviceToken());
    });
}

QByteArray PushRegistration::deviceToken()
{
    // 64 hex digits; what cannot be read is set aside, and a new token kept in its place.
    const OwnFile file(m_folder + u"/device_token"_s, 1024);
    if (const std::optional<QByteArray> bytes = file.load()) {
        const QByteArray stored = QByteArray::fromHex(bytes->trimmed());
        // Anything that does not decode to exactly 32 bytes is replaced by a new token.
        if (stored.size() == 32)
            return stored;
    }
    QByteArray token(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(token.begin(), token.end());
    file.write(token.toHex());
    return token;
}
