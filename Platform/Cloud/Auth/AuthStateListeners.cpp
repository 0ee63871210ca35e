/*
 * Keeps auth-state listeners by id in a shared State, queues each one's first call on the
 * context's thread and passes later changes out through notify(). A Cancellable holds only a weak
 * pointer to the State, so cancelling after this object is gone does nothing. Clearing an entry's
 * call is how cancellation and destruction stop deliveries that are queued or already under way.
 */
#include "Platform/Cloud/Auth/AuthStateListeners.h"

#include <QTimer>

namespace Cloud {

AuthStateListeners::AuthStateListeners(QObject *context, CurrentUser currentUser)
    : m_context(context)
    , m_currentUser(std::move(currentUser))
{
}

AuthStateListeners::~AuthStateListeners()
{
    // Queued first calls keep their Entry alive; an empty call makes them return without calling.
    for (auto &[id, entry] : m_state->entries)
        entry->call = nullptr;
}

Reactive::Cancellable AuthStateListeners::add(AuthClient::StateListener listener)
{
    const int id = m_state->nextId++;
    auto entry = std::make_shared<Entry>(Entry{std::move(listener)});
    m_state->entries.emplace(id, entry);
    // The user is read when the queued call runs, not when the listener is added, so a sign-in in
    // between is what the first call reports.
    QTimer::singleShot(0, m_context, [entry, current = m_currentUser] {
        if (!entry->call || entry->primed)
            return;
        entry->primed = true;
        const auto call = entry->call; // the call may remove the listener
        call(current());
    });
    return Reactive::Cancellable([weak = std::weak_ptr(m_state), id] {
        const auto state = weak.lock();
        if (!state)
            return;
        if (const auto it = state->entries.find(id); it != state->entries.end()) {
            it->second->call = nullptr; // a delivery already under way skips it
            state->entries.erase(it);
        }
    });
}

void AuthStateListeners::notify(const std::optional<AuthUser> &user)
{
    // Copied first, so a listener that cancels itself or another during its call does not disturb
    // the map being walked.
    std::vector<std::shared_ptr<Entry>> primed;
    for (const auto &[id, entry] : m_state->entries) {
        if (entry->primed)
            primed.push_back(entry);
    }
    for (const auto &entry : primed) {
        if (const auto call = entry->call)
            call(user);
    }
}

int AuthStateListeners::count() const
{
    return int(m_state->entries.size());
}

} // namespace Cloud
