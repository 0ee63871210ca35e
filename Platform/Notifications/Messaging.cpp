#include "Platform/Notifications/Messaging.h"

#include "Platform/Files/OwnFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// {"token": "<43 characters>"}, with room to spare.
constexpr qint64 maximumFileBytes = 4096;

} // namespace

Messaging::Messaging(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{}

void Messaging::setDelegate(MessagingDelegate *delegate)
{
    m_delegate = delegate;
    if (m_token)
        reportToken();
}

void Messaging::setApnsToken(const QByteArray &deviceToken, ApnsTokenType type)
{
    Q_UNUSED(deviceToken)
    m_apnsTokenType = type;
    const OwnFile file(m_folder + u"/messaging.json"_s, maximumFileBytes);
    if (!m_token) {
        // Whatever cannot be read is set aside, so the token made now is kept for the next launch.
        if (const std::optional<QByteArray> bytes = file.load()) {
            const QString stored = QJsonDocument::fromJson(*bytes).object().value(u"token"_s).toString();
            if (!stored.isEmpty()) {
                m_token = stored;
                m_tokenStored = true;
            }
        }
        if (!m_token) {
            // 32 random bytes, URL-safe: the shape of a registration token, unguessable.
            QByteArray bytes(32, Qt::Uninitialized);
            QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
            m_token = QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        }
    }
    // A token that could not be written is tried again at every hand-over, so that it is kept
    // once its place can hold it.
    if (!m_tokenStored)
        m_tokenStored = file.write(QJsonDocument(QJsonObject{{u"token"_s, *m_token}}).toJson(QJsonDocument::Compact));
    reportToken();
}

void Messaging::reportToken()
{
    QPointer self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_delegate)
            self->m_delegate->didReceiveRegistrationToken(self->m_token);
    });
}

void Messaging::appDidReceiveMessage(const QVariantMap &userInfo)
{
    ++m_received;
    Q_EMIT messageReceived(userInfo);
}
