#pragma once

#include "Platform/Cloud/Auth/AuthClient.h"

#include <QObject>

#include <map>
#include <memory>

namespace Cloud {

/// The state listeners of an authentication client: each gets its first call queued on the
/// context's thread (with the user current at that moment), then one call per notify().
class AuthStateListeners
{
public:
    using CurrentUser = std::function<std::optional<AuthUser>()>;

    /// @param context the queued first calls run in its thread and are dropped once it is gone.
    AuthStateListeners(QObject *context, CurrentUser currentUser);
    ~AuthStateListeners();

    [[nodiscard]] Reactive::Cancellable add(AuthClient::StateListener listener);
    /// Calls every listener whose first call has been made.
    void notify(const std::optional<AuthUser> &user);
    [[nodiscard]] int count() const;

private:
    struct Entry
    {
        AuthClient::StateListener call;
        bool primed = false;
    };
    struct State
    {
        std::map<int, std::shared_ptr<Entry>> entries;
        int nextId = 1;
    };
    QObject *m_context;
    CurrentUser m_currentUser;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Cloud
