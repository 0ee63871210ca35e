#pragma once

// The start-up baselines' probe (bench/startup.sh): the time from the launch (see LaunchClock) to
// a window's first frame.

#include "Platform/Device/LaunchClock.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include <cstdio>

/// Prints "first frame after N ms" when `window` has swapped its first frame, saves that frame
/// when BRIVEL_FIRST_FRAME names a .png file, then quits. `clock` outlives the event loop.
inline void reportFirstFrame(QQuickWindow *window, const LaunchClock &clock)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&clock, window] {
            std::printf("first frame after %.0f ms\n", clock.elapsedMilliseconds());
            std::fflush(stdout);
            const QString target = qEnvironmentVariable("BRIVEL_FIRST_FRAME");
            QMetaObject::invokeMethod(
                window, [window, target] {
                    if (target.endsWith(QLatin1String(".png")))
                        window->grabWindow().save(target);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        },
        Qt::SingleShotConnection);
}
