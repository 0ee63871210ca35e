#include "Platform/Notifications/Messaging.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

using namespace Qt::StringLiterals;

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
    if (!m_token) {
        QFile file(m_folder + u"/messaging.json"_s);
        if (file.open(QIODevice::ReadOnly)) {
            const QString stored = QJsonDocument::fromJson(file.readAll()).object().value(u"token"_s).toString();
            if (!stored.isEmpty())
                m_token = stored;
            file.close();
        }
        if (!m_token) {
            // 32 random bytes, URL-safe: the shape of a registration token, unguessable.
            QByteArray bytes(32, Qt::Uninitialized);
            QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
            m_token = QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
            QDir().mkpath(m_folder);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(QJsonDocument(QJsonObject{{u"token"_s, *m_token}}).toJson(QJsonDocument::Compact));
        }
    }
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
