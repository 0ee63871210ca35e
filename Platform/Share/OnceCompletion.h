#pragma once

#include "Platform/Errors/ServiceError.h"

#include <QFuture>
#include <QPromise>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

/// Bridges a completion handler to a future that a coroutine awaits: the first call of the
/// handler answers, later calls are ignored, and a handler dropped without a call (every copy
/// destroyed) ends the future with a ServiceError, so an awaiting coroutine always resumes,
/// exactly once. The handler may be called on any thread; `co_await future` resumes on the
/// awaiting thread.
template<typename T>
class OnceCompletion
{
public:
    OnceCompletion()
        : m_state(std::make_shared<State>())
    {
        m_state->promise.start();
        m_future = m_state->promise.future();
    }

    /// The answer to await. Holding it does not keep the handler's state alive.
    [[nodiscard]] QFuture<T> future() const { return m_future; }

    /// The handler to give to the completing side; the only owner of the answer's state.
    /// Call once: a second handler would be a second owner.
    [[nodiscard]] std::function<void(T)> takeHandler()
    {
        return [state = std::exchange(m_state, nullptr)](T value) {
            if (state->answered.exchange(true))
                return;
            state->promise.addResult(std::move(value));
            state->promise.finish();
        };
    }

private:
    struct State
    {
        QPromise<T> promise;
        std::atomic<bool> answered = false;

        ~State()
        {
            if (answered.exchange(true))
                return;
            promise.setException(ServiceError(QStringLiteral("The operation ended without an answer.")));
            promise.finish();
        }
    };

    std::shared_ptr<State> m_state;
    QFuture<T> m_future;
};
