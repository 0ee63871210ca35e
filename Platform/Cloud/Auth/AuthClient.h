#pragma once

#include "Platform/Reactive/Cancellable.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace Cloud {

/// A user of the local cloud as the authentication client knows it.
struct AuthUser
{
    /// Random, stable id; the key of everything the user owns.
    QString uid;
    bool isAnonymous = true;

    friend bool operator==(const AuthUser &, const AuthUser &) = default;
};

/// Who a call to the back end comes from; carried by callable calls and storage writes.
struct CallerIdentity
{
    /// The signed-in user's id; absent for a call made while nobody is signed in.
    std::optional<QString> uid;

    friend bool operator==(const CallerIdentity &, const CallerIdentity &) = default;
};

/// Gives the identity of the signed-in user at the moment of a call.
class IdentitySource
{
public:
    virtual ~IdentitySource() = default;
    [[nodiscard]] virtual CallerIdentity currentIdentity() const = 0;
};

/// The authentication client: anonymous sign-in and the current user. Used on the GUI thread.
class AuthClient : public IdentitySource
{
public:
    /// Called with the signed-in user, or absent when nobody is signed in.
    using StateListener = std::function<void(const std::optional<AuthUser> &)>;

    /// The signed-in user; a user signed in on an earlier launch is restored at construction.
    [[nodiscard]] virtual std::optional<AuthUser> currentUser() const = 0;

    /// Registers a listener. Its first call (with the current user) comes asynchronously on the
    /// GUI thread, then one call per change of the signed-in user. Destroying or cancelling the
    /// handle removes the listener; no call reaches it afterwards.
    [[nodiscard]] virtual Reactive::Cancellable addStateDidChangeListener(StateListener listener) = 0;

    /// Signs in anonymously and answers the user. With a user already signed in, answers that
    /// user; a request made while another is in flight joins it, so one user is ever created.
    /// @throws ServiceError (domain "auth") when the sign-in fails.
    virtual QCoro::Task<AuthUser> signInAnonymously() = 0;

    [[nodiscard]] CallerIdentity currentIdentity() const override
    {
        const auto user = currentUser();
        return {user ? std::optional(user->uid) : std::nullopt};
    }
};

/// Codes of the authentication client's failures (ServiceError::code, domain "auth").
enum class AuthErrorCode {
    Internal = 1,
    KeychainError,
    NetworkError
};

} // namespace Cloud
