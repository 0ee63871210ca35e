/*
 * Implements anonymous sign-in backed by a JSON file: the constructor restores the stored user,
 * and signInAnonymously() creates a new one only when none is held. The file is written on a pool
 * thread through QtConcurrent; the continuation, bound to this object, then adopts the user and
 * notifies listeners, so m_user changes only on this object's thread. One QFuture is kept, so
 * sign-ins made while it runs all await the same creation.
 */
#include "Platform/Cloud/Auth/LocalAuthClient.h"

#include "Platform/Cloud/CloudLog.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Files/OwnFile.h"
#include "Platform/Files/OwnFolder.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace Cloud {

namespace {

const auto authDomain = u"auth"_s;

std::optional<AuthUser> readStoredUser(const QString &path)
{
    // A uid, a flag and a time; what cannot be read is set aside, and the next sign-in is a new user.
    const std::optional<QByteArray> bytes = OwnFile(path, 4096).load();
    // An absent load leaves nobody signed in; the file is left where it is.
    if (!bytes)
        return std::nullopt;
    const QJsonObject json = QJsonDocument::fromJson(*bytes).object();
    const QString uid = json.value(u"uid"_s).toString();
    // Unparsable bytes give an empty object, so a damaged file and one without a text "uid" both
    // land here. A missing or non-boolean "is_anonymous" reads as true.
    if (uid.isEmpty()) {
        // Keep the unreadable file aside rather than overwrite it with the next sign-in.
        const QString aside = path + u".unreadable-"_s + QString::number(QDateTime::currentSecsSinceEpoch());
        QFile::rename(path, aside);
        qCWarning(lcCloudAuth) << "stored user unreadable; moved aside";
        return std::nullopt;
    }
    return AuthUser{uid, json.value(u"is_anonymous"_s).toBool(true)};
}

AuthUser createAnonymousUser(QString path)
{
    // Runs on a pool thread. A failed write throws, so no user is adopted and the sign-in fails
    // with KeychainError.
    AuthUser user{LocalAuthClient::makeUid(), true};
    const QJsonObject json{{u"uid"_s, user.uid},
                           {u"is_anonymous"_s, true},
                           {u"created_at"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
    QString error;
    if (!OwnFile(path).write(QJsonDocument(json).toJson(), &error))
        throw ServiceError(u"The user could not be stored: %1"_s.arg(error), authDomain, int(AuthErrorCode::KeychainError));
    return user;
}

} // namespace

LocalAuthClient::LocalAuthClient(QString folder, QObject *parent)
    : QObject(parent)
{
    OwnFolder::make(folder);
    m_filePath = QDir(folder).filePath(u"current_user.json"_s);
    m_user = readStoredUser(m_filePath);
}

QString LocalAuthClient::makeUid()
{
    static constexpr char16_t alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString uid;
    uid.reserve(28);
    auto *random = QRandomGenerator::system();
    // bounded(62) picks among the 62 letters and digits and never reaches the string's terminating
    // null.
    for (int i = 0; i < 28; ++i)
        uid += QChar(alphabet[random->bounded(62)]);
    return uid;
}

Reactive::Cancellable LocalAuthClient::addStateDidChangeListener(StateListener listener)
{
    return m_listeners.add(std::move(listener));
}

QCoro::Task<AuthUser> LocalAuthClient::signInAnonymously()
{
    // A copy: QCoro moves from an lvalue handed to co_return, which would empty the member.
    if (m_user)
        co_return AuthUser(*m_user);
    // A finished future is replaced, so a failed sign-in can be tried again; an unfinished one is
    // shared by every caller.
    if (!m_signIn || m_signIn->isFinished()) {
        m_signIn = QtConcurrent::run(&createAnonymousUser, m_filePath).then(this, [this](AuthUser user) {
            adopt(user);
            return user;
        });
    }
    // A local copy, so what is awaited does not depend on the member while this coroutine is
    // suspended.
    const QFuture<AuthUser> signIn = *m_signIn;
    co_return co_await signIn;
}

void LocalAuthClient::adopt(const AuthUser &user)
{
    // Only listeners already primed hear of the change here; those still waiting for their first
    // call read the new user when it runs.
    m_user = user;
    m_listeners.notify(m_user);
}

} // namespace Cloud
