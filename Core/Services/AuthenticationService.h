#pragma once

#include "Platform/Cloud/Auth/AuthClient.h"
#include "Platform/Reactive/Publisher.h"

#include <QObject>

#include <optional>

/// Keeps the app signed in as an anonymous user and publishes the signed-in user's id. Built once
/// at start-up; lives as long as the process. There is no sign-out.
class AuthenticationService : public QObject
{
    Q_OBJECT
    /// The signed-in user's id; empty while nobody is signed in.
    Q_PROPERTY(QString userId READ userIdText NOTIFY userIdAssigned)

public:
    /// Takes the client's current user at once (a user from an earlier launch is restored) and
    /// follows the client's state listener from then on. `auth` must outlive the service.
    explicit AuthenticationService(Cloud::AuthClient &auth, QObject *parent = nullptr);
    ~AuthenticationService() override;

    [[nodiscard]] Cloud::AuthClient &auth() const { return m_auth; }

    /// The signed-in user's id; absent while nobody is signed in.
    [[nodiscard]] const std::optional<QString> &userId() const { return m_userId.value(); }
    [[nodiscard]] QString userIdText() const { return userId().value_or(QString()); }
    /// Assigns the id and announces it, also when it equals the current one.
    void setUserId(std::optional<QString> userId);
    /// Sends the current id to each new subscriber, then every assigned id.
    [[nodiscard]] Reactive::Publisher<std::optional<QString>> userIdPublisher() const { return m_userId.publisher(); }

    /// Signs in anonymously and answers the user's id. Does not assign userId(): the new id
    /// arrives through the client's state listener. @throws ServiceError, the client's, unchanged.
    virtual QCoro::Task<QString> signInAnonymously();

Q_SIGNALS:
    /// Every assignment of the id (empty for absent), equal ids included.
    void userIdAssigned(const QString &userId);

private:
    Cloud::AuthClient &m_auth;
    Reactive::CurrentValueSubject<std::optional<QString>> m_userId{std::nullopt};
    std::optional<Reactive::Cancellable> m_listener;
};
