#pragma once

// A task's value for a benchmark's straight-line code: the event loop runs until it is there.

#include "tests/Support/TaskOutcome.h"

#include <QCoreApplication>

namespace Bench {

/// The value of `task`; a failure ends the benchmark.
template<typename T>
T await(QCoro::Task<T> task)
{
    TaskOutcome<T> outcome;
    capture(std::move(task), &outcome);
    while (!outcome.done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (outcome.error)
        qFatal("%s", qPrintable(*outcome.error));
    return *outcome.value;
}

} // namespace Bench
