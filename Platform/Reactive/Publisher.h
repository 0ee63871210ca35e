#pragma once

#include "Platform/Errors/ServiceError.h"
#include "Platform/Reactive/Cancellable.h"

#include <memory>
#include <optional>
#include <vector>

/// Typed publishers: a stream of values that ends at most once, by finishing or with one failure.
/// Only subscribers present when a value is sent receive it; nothing is replayed, except by a
/// CurrentValueSubject, which hands its current value to each new subscriber.
/// Everything here is used on one thread (the GUI thread); it takes no locks.
namespace Reactive {

/// How a stream ended: no error for a normal finish, else the failure.
using Completion = std::optional<ServiceError>;

template<typename T>
class Subject;
template<typename T>
class WeakSubject;
template<typename T>
class CurrentValueSubject;

namespace detail {

template<typename T>
struct Subscriber
{
    std::function<void(const T &)> onValue;
    std::function<void(const Completion &)> onCompletion;
    bool active = true;
};

template<typename T>
struct State
{
    std::vector<std::shared_ptr<Subscriber<T>>> subscribers;
    std::optional<Completion> completion; // set once the stream ended
    std::optional<T> current;             // CurrentValueSubject only
    bool replaysCurrent = false;
    bool everSubscribed = false;
    std::shared_ptr<void> source; // released when the stream ends or loses its last subscriber

    void releaseSource()
    {
        // Move out first: the source's destructor may reach back into this state.
        auto released = std::move(source);
        source.reset();
    }

    void remove(const std::shared_ptr<Subscriber<T>> &subscriber)
    {
        subscriber->active = false;
        std::erase(subscribers, subscriber);
        if (subscribers.empty() && everSubscribed)
            releaseSource();
    }

    void send(const T &value)
    {
        if (completion)
            return;
        if (replaysCurrent)
            current = value;
        const auto snapshot = subscribers; // callbacks may cancel or subscribe
        for (const auto &subscriber : snapshot) {
            if (subscriber->active && subscriber->onValue)
                subscriber->onValue(value);
        }
    }

    void complete(Completion how)
    {
        if (completion)
            return;
        completion = how;
        const auto snapshot = std::exchange(subscribers, {});
        for (const auto &subscriber : snapshot) {
            if (!subscriber->active)
                continue;
            subscriber->active = false;
            if (subscriber->onCompletion)
                subscriber->onCompletion(how);
        }
        releaseSource();
    }
};

} // namespace detail

/// The receiving side of a stream. Cheap to copy; copies share one stream.
template<typename T>
class Publisher
{
public:
    using Output = T;

    /// Subscribes. `onValue` runs for every later value; `onCompletion` once when the stream ends
    /// (at once if it has already ended). Destroying or cancelling the handle ends the subscription;
    /// when the last subscriber leaves, the stream's source (a database listener, say) is removed.
    [[nodiscard]] Cancellable sink(std::function<void(const T &)> onValue,
                                   std::function<void(const Completion &)> onCompletion = {}) const
    {
        auto state = m_state;
        if (state->completion) {
            if (onCompletion)
                onCompletion(*state->completion);
            return {};
        }
        auto subscriber = std::make_shared<detail::Subscriber<T>>();
        subscriber->onValue = std::move(onValue);
        subscriber->onCompletion = std::move(onCompletion);
        state->subscribers.push_back(subscriber);
        state->everSubscribed = true;
        if (state->replaysCurrent && state->current && subscriber->onValue)
            subscriber->onValue(*state->current);
        // The handle keeps the stream alive: a subscriber may drop the publisher it sank.
        std::weak_ptr<detail::Subscriber<T>> weakSubscriber = subscriber;
        return Cancellable([state, weakSubscriber] {
            if (auto sub = weakSubscriber.lock())
                state->remove(sub);
        });
    }

    /// True when the stream has ended.
    [[nodiscard]] bool isCompleted() const { return m_state->completion.has_value(); }
    /// How many subscriptions are live.
    [[nodiscard]] std::size_t subscriberCount() const { return m_state->subscribers.size(); }

    /// A stream that has already finished without a value.
    static Publisher empty()
    {
        Publisher p;
        p.m_state->completion = Completion{};
        return p;
    }

private:
    friend class Subject<T>;
    friend class WeakSubject<T>;
    friend class CurrentValueSubject<T>;
    Publisher()
        : m_state(std::make_shared<detail::State<T>>())
    {}
    explicit Publisher(std::shared_ptr<detail::State<T>> state)
        : m_state(std::move(state))
    {}

    std::shared_ptr<detail::State<T>> m_state;
};

/// A sending handle that does not keep the stream alive; sends are dropped once it is gone.
template<typename T>
class WeakSubject
{
public:
    WeakSubject() = default;
    void send(const T &value) const
    {
        if (auto s = m_state.lock())
            s->send(value);
    }
    void finish() const
    {
        if (auto s = m_state.lock())
            s->complete(Completion{});
    }
    void fail(const ServiceError &error) const
    {
        if (auto s = m_state.lock())
            s->complete(Completion{error});
    }
    /// False once the stream was released or has ended.
    [[nodiscard]] bool isAlive() const
    {
        auto s = m_state.lock();
        return s && !s->completion;
    }

private:
    friend class Subject<T>;
    friend class CurrentValueSubject<T>;
    explicit WeakSubject(std::weak_ptr<detail::State<T>> state)
        : m_state(std::move(state))
    {}
    std::weak_ptr<detail::State<T>> m_state;
};

/// The sending side of a stream without replay.
template<typename T>
class Subject
{
public:
    Subject()
        : m_publisher()
    {}

    /// Hands `value` to every present subscriber.
    void send(const T &value) const { m_publisher.m_state->send(value); }
    /// Ends the stream normally.
    void finish() const { m_publisher.m_state->complete(Completion{}); }
    /// Ends the stream with a failure; nothing is sent afterwards.
    void fail(const ServiceError &error) const { m_publisher.m_state->complete(Completion{error}); }
    /// The receiving side.
    [[nodiscard]] Publisher<T> publisher() const { return m_publisher; }
    /// A handle for sources (listeners) that must not keep the stream alive.
    [[nodiscard]] WeakSubject<T> weak() const { return WeakSubject<T>(m_publisher.m_state); }
    /// Keeps `source` alive until the stream ends, loses its last subscriber, or is destroyed.
    void setSource(std::shared_ptr<void> source) const { m_publisher.m_state->source = std::move(source); }
    [[nodiscard]] bool hasSubscribers() const { return !m_publisher.m_state->subscribers.empty(); }

private:
    Publisher<T> m_publisher;
};

/// A subject that holds a current value and hands it to every new subscriber first.
template<typename T>
class CurrentValueSubject
{
public:
    explicit CurrentValueSubject(T initial)
    {
        m_publisher.m_state->replaysCurrent = true;
        m_publisher.m_state->current = std::move(initial);
    }

    /// Stores and sends `value`; equal values are sent too.
    void send(const T &value) const { m_publisher.m_state->send(value); }
    [[nodiscard]] const T &value() const { return *m_publisher.m_state->current; }
    [[nodiscard]] Publisher<T> publisher() const { return m_publisher; }
    [[nodiscard]] WeakSubject<T> weak() const { return WeakSubject<T>(m_publisher.m_state); }

private:
    Publisher<T> m_publisher;
};

/// Collects every value and the completion of a publisher; handy in tests and one-shot reads.
template<typename T>
struct Recorder
{
    std::vector<T> values;
    std::optional<Completion> completion;
    Cancellable subscription;

    explicit Recorder(const Publisher<T> &publisher)
    {
        subscription = publisher.sink([this](const T &v) { values.push_back(v); },
                                      [this](const Completion &c) { completion = c; });
    }
};

} // namespace Reactive
