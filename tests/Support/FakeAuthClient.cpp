/*
 * Drives a fake anonymous sign-in. signInAnonymously() returns the current user at once, or marks
 * one sign-in pending and waits for signInSettled, then throws the stored error or returns the new
 * user. settle() resolves the pending sign-in and tells the listeners only on success.
 * releaseSignIns() settles a held sign-in immediately.
 */
#include "tests/Support/FakeAuthClient.h"

#include <QCoroSignal>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace Cloud {

FakeAuthClient::FakeAuthClient(QObject *parent)
    : QObject(parent)
{}

Reactive::Cancellable FakeAuthClient::addStateDidChangeListener(StateListener listener)
{
    return m_listeners.add(std::move(listener));
}

QCoro::Task<AuthUser> FakeAuthClient::signInAnonymously()
{
    ++m_signInCalls;
    if (m_user)
        co_return AuthUser(*m_user); // a copy: co_return of an lvalue moves from it
    // The guard lets a resumed coroutine notice that the client was destroyed while it waited.
    QPointer self(this);
    // Concurrent callers share one pending sign-in: only the first schedules settle(), and all of
    // them resume on the same signal.
    if (!m_pending) {
        m_pending = true;
        if (!holdSignIns)
            QTimer::singleShot(0, this, &FakeAuthClient::settle);
    }
    co_await qCoro(this, &FakeAuthClient::signInSettled);
    if (!self)
        throw ServiceError(u"The authentication client went away."_s, u"auth"_s, int(AuthErrorCode::Internal));
    if (m_lastError)
        throw *m_lastError;
    co_return AuthUser(*m_user);
}

void FakeAuthClient::releaseSignIns()
{
    holdSignIns = false;
    if (m_pending)
        settle();
}

void FakeAuthClient::settle()
{
    if (!m_pending)
        return;
    m_pending = false;
    // Takes the armed error, so it fails exactly one settle and the next sign-in succeeds.
    m_lastError = std::exchange(failNextSignIn, std::nullopt);
    if (!m_lastError) {
        ++m_usersCreated;
        m_user = AuthUser{u"fake-user-%1"_s.arg(m_usersCreated), true};
        m_listeners.notify(m_user);
    }
    Q_EMIT signInSettled();
}

void FakeAuthClient::setCurrentUser(std::optional<AuthUser> user)
{
    m_user = std::move(user);
    m_listeners.notify(m_user);
}

} // namespace Cloud
