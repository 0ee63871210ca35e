#pragma once

// Awaiting a task from a test: QCoro 0.8's waitFor hangs on a throwing task, so a named
// coroutine records the outcome and the test polls `done` with QTRY_VERIFY.

#include "Platform/Errors/ServiceError.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>

template<typename T>
struct TaskOutcome
{
    bool done = false;
    std::optional<T> value;
    /// The failure's description; absent when the task succeeded.
    std::optional<QString> error;
    /// The failure itself, for checks of its type.
    std::exception_ptr exception;
};

template<>
struct TaskOutcome<void>
{
    bool done = false;
    std::optional<QString> error;
    std::exception_ptr exception;
};

template<typename T>
QCoro::Task<> capture(QCoro::Task<T> task, TaskOutcome<T> *outcome)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value = co_await std::move(task);
    } catch (const std::exception &error) {
        outcome->error = describeError(error);
        outcome->exception = std::current_exception();
    }
    outcome->done = true;
}

/// The failure of `outcome` as an `E`; null when it failed otherwise or not at all.
template<typename E, typename T>
std::optional<E> failureAs(const TaskOutcome<T> &outcome)
{
    if (!outcome.exception)
        return std::nullopt;
    try {
        std::rethrow_exception(outcome.exception);
    } catch (const E &error) {
        return error;
    } catch (...) {
    }
    return std::nullopt;
}
