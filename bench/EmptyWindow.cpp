// The start-up baseline of bench/startup.sh: an empty Qt Quick window of the phone's size, made by
// a QML engine as the app's main view is, timed the same way (BRIVEL_FIRST_FRAME: the time from
// the launch, see LaunchClock, to the first frame, then quit).

#include "Platform/Device/LaunchClock.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer started;
    started.start();
    const LaunchClock clock(started);
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 390; height: 844; visible: true; color: \"white\" }\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&clock] {
        std::printf("first frame after %.0f ms\n", clock.elapsedMilliseconds());
        std::fflush(stdout);
        QCoreApplication::quit();
    }, Qt::SingleShotConnection);
    return QGuiApplication::exec();
}
