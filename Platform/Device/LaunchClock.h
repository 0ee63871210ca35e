#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <time.h>

/// Time since the process was launched, for start-up figures. A launcher that sets
/// BRIVEL_LAUNCHED_AT to CLOCK_MONOTONIC in nanoseconds just before exec() makes it count the
/// dynamic loader and static initialisers too; without it the count starts at `started`.
class LaunchClock
{
public:
    explicit LaunchClock(const QElapsedTimer &started)
        : m_started(started)
    {
        bool ok = false;
        const qint64 launchedAt = qEnvironmentVariable("BRIVEL_LAUNCHED_AT").toLongLong(&ok);
        if (ok && launchedAt > 0)
            m_launchedAt = launchedAt;
    }

    /// Milliseconds since the launch (or since `started`).
    [[nodiscard]] double elapsedMilliseconds() const
    {
        if (m_launchedAt == 0)
            return static_cast<double>(m_started.nsecsElapsed()) / 1e6;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const qint64 nanoseconds = qint64(now.tv_sec) * 1000000000 + now.tv_nsec - m_launchedAt;
        return static_cast<double>(nanoseconds) / 1e6;
    }

private:
    const QElapsedTimer &m_started;
    qint64 m_launchedAt = 0;
};
