#pragma once

#include "Platform/Cloud/Auth/AuthStateListeners.h"
#include "Platform/Errors/ServiceError.h"

#include <QObject>

namespace Cloud {

/// In-memory authentication client for tests: counts sign-ins, fails or holds them on request.
/// A sign-in settles on the next turn of the event loop, or at releaseSignIns() while held.
class FakeAuthClient : public QObject, public AuthClient
{
    Q_OBJECT
public:
    explicit FakeAuthClient(QObject *parent = nullptr);

    [[nodiscard]] std::optional<AuthUser> currentUser() const override { return m_user; }
    [[nodiscard]] Reactive::Cancellable addStateDidChangeListener(StateListener listener) override;
    QCoro::Task<AuthUser> signInAnonymously() override;

    /// The next sign-in fails with this error.
    std::optional<ServiceError> failNextSignIn;
    /// While true, sign-ins stay in flight until releaseSignIns().
    bool holdSignIns = false;
    void releaseSignIns();

    /// Signs a user in (or out, with absent) as if restored, and tells the primed listeners.
    void setCurrentUser(std::optional<AuthUser> user);
    /// Calls to signInAnonymously(), and users it created.
    [[nodiscard]] int signInCalls() const { return m_signInCalls; }
    [[nodiscard]] int usersCreated() const { return m_usersCreated; }
    [[nodiscard]] int listenerCount() const { return m_listeners.count(); }

Q_SIGNALS:
    void signInSettled();

private:
    void settle();

    std::optional<AuthUser> m_user;
    std::optional<ServiceError> m_lastError;
    bool m_pending = false;
    int m_signInCalls = 0;
    int m_usersCreated = 0;
    AuthStateListeners m_listeners{this, [this] { return m_user; }};
};

} // namespace Cloud
