/*
 * Mirrors the auth client's signed-in user into a current-value subject and a Qt signal. The
 * constructor seeds it from the client's current user, then a state listener reassigns it on each
 * change until the destructor cancels that listener.
 */
#include "Core/Services/AuthenticationService.h"

#include <QPointer>

AuthenticationService::AuthenticationService(Cloud::AuthClient &auth, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
{
    const auto current = m_auth.currentUser();
    setUserId(current ? std::optional(current->uid) : std::nullopt);
    m_listener = m_auth.addStateDidChangeListener([self = QPointer(this)](const std::optional<Cloud::AuthUser> &user) {
        // The QPointer lets a callback that arrives after the service is destroyed do nothing.
        if (self)
            self->setUserId(user ? std::optional(user->uid) : std::nullopt);
    });
}

AuthenticationService::~AuthenticationService()
{
    if (m_listener)
        m_listener->cancel();
}

void AuthenticationService::setUserId(std::optional<QString> userId)
{
    m_userId.send(userId);
    Q_EMIT userIdAssigned(userId.value_or(QString()));
}

QCoro::Task<QString> AuthenticationService::signInAnonymously()
{
    Cloud::AuthClient &auth = m_auth;
    const Cloud::AuthUser user = co_await auth.signInAnonymously();
    co_return user.uid;
}
