#pragma once

#include "Platform/Cloud/Auth/AuthStateListeners.h"

#include <QFuture>
#include <QObject>

namespace Cloud {

/// The local cloud's authentication: anonymous users created on this device, the signed-in one
/// kept in "<folder>/current_user.json" so it is restored on the next launch.
class LocalAuthClient : public QObject, public AuthClient
{
    Q_OBJECT
public:
    /// @param folder where the signed-in user is kept (created when missing). The stored user is
    /// read here, so currentUser() holds it as soon as the client exists.
    explicit LocalAuthClient(QString folder, QObject *parent = nullptr);

    [[nodiscard]] std::optional<AuthUser> currentUser() const override { return m_user; }
    [[nodiscard]] Reactive::Cancellable addStateDidChangeListener(StateListener listener) override;
    QCoro::Task<AuthUser> signInAnonymously() override;

    /// A fresh anonymous user id: 28 random letters and digits.
    [[nodiscard]] static QString makeUid();

private:
    void adopt(const AuthUser &user);

    QString m_filePath;
    std::optional<AuthUser> m_user;
    std::optional<QFuture<AuthUser>> m_signIn; // the sign-in in flight, or the last one
    AuthStateListeners m_listeners{this, [this] { return m_user; }};
};

} // namespace Cloud
