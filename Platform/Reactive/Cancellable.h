#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Reactive {

/// Ends a subscription when cancelled or destroyed. Move-only; cancelling twice is harmless.
class Cancellable
{
public:
    Cancellable() = default;
    explicit Cancellable(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    {}
    Cancellable(Cancellable &&other) noexcept
        : m_cancel(std::exchange(other.m_cancel, {}))
    {}
    Cancellable &operator=(Cancellable &&other) noexcept;
    Cancellable(const Cancellable &) = delete;
    Cancellable &operator=(const Cancellable &) = delete;
    ~Cancellable() { cancel(); }

    /// Ends the subscription; nothing is delivered to it afterwards.
    void cancel();
    /// True until cancel() ran (or for a default-made, empty handle: false).
    [[nodiscard]] bool isActive() const { return bool(m_cancel); }

private:
    std::function<void()> m_cancel;
};

/// A set of subscriptions owned together; clearing or destroying it cancels them all.
class CancellableSet
{
public:
    /// Takes ownership of a subscription.
    void insert(Cancellable cancellable) { m_items.push_back(std::move(cancellable)); }
    /// Cancels and removes every subscription.
    void clear();
    [[nodiscard]] std::size_t size() const { return m_items.size(); }
    [[nodiscard]] bool isEmpty() const { return m_items.empty(); }

private:
    std::vector<Cancellable> m_items;
};

} // namespace Reactive
