#include "App/BrivelApp.h"
#include "App/GraphicsWarmUp.h"
#include "App/LocalAppPlatform.h"
#include "App/UiProbe.h"
#include "BrivelQmlPlugins.h"
#include "Look/FontBook.h"
#include "Look/Look.h"
#include "Core/Flavour/Flavour.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Device/LaunchClock.h"
#include "Platform/Memory/ProcessHeap.h"
#include "Platform/Photos/PhotoDecoder.h"
#include "Platform/Telemetry/FatalSignalHandler.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Whether the window shows the first screen: Home with its chips and cards, or onboarding over it,
// or the screen of another selected tab.
bool showsFirstScreen(const QQuickWindow *window)
{
    const auto *home = window->findChild<QQuickItem *>(u"homeScreen"_s);
    if (home && home->isVisible()) {
        const auto *onboarding = home->property("onboarding").value<QObject *>();
        if (onboarding && onboarding->property("showing").toBool())
            return true;
        const auto *cards = home->property("themeList").value<QObject *>();
        const auto *chips = home->property("filterBar").value<QObject *>();
        return cards && chips && cards->property("count").toInt() > 0 && chips->property("count").toInt() > 0;
    }
    for (const QString &name : {u"historyScreen"_s, u"albumsScreen"_s}) {
        const auto *screen = window->findChild<QQuickItem *>(name);
        if (screen && screen->isVisible())
            return true;
    }
    return false;
}

// Start-up probe for benchmarks and screenshots: with BRIVEL_FIRST_FRAME set, print the time to the
// first frame that shows the first screen, save that frame when the variable names a .png file,
// and quit.
void probeFirstFrame(QQuickWindow *window, const LaunchClock &clock)
{
    const QString target = qEnvironmentVariable("BRIVEL_FIRST_FRAME");
    if (target.isEmpty())
        return;
    // The screen is checked on the GUI thread before each frame's polish and sync; the frame
    // synchronised after a positive check is the one timed when it is swapped (render thread).
    auto shown = std::make_shared<std::atomic<bool>>(false);
    auto synced = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [window, shown] {
        if (!*shown && showsFirstScreen(window))
            *shown = true;
    });
    QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window, [shown, synced] {
            if (*shown)
                *synced = true;
        },
        Qt::DirectConnection);
    auto reported = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [window, target, synced, reported, &clock] {
            if (!*synced || reported->exchange(true))
                return;
            std::printf("first frame after %.0f ms\n", clock.elapsedMilliseconds());
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                window, [window, target] {
                    if (target.endsWith(u".png"_s))
                        window->grabWindow().save(target);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer started;
    started.start();
    const LaunchClock clock(started);
    ProcessHeap::install();
    // Before any thread starts: each gets its own stack for the crash handler (a stack overflow
    // on a worker is recorded too); the handler itself is installed with crash reporting below.
    FatalSignalHandler::prepareThreads();
    QGuiApplication application(argc, argv);
    PhotoDecoder::installAllocationLimit();
    const Bundle bundle = Bundle::main();
    QGuiApplication::setApplicationName(bundleName(bundle));
    QGuiApplication::setOrganizationName(u"Orbanix"_s);
    QGuiApplication::setApplicationVersion(shortVersion(bundle));
    // What QQuickStyle::setStyle() sets, without linking the Controls library for it: linked, it
    // and the templates would be loaded and relocated before main(); the first screen draws with
    // Qt Quick alone; the templates and the Controls load later, when a screen first needs them.
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    // The faces register on a worker (the font database's first use and each file's parsing)
    // while the services are built; registerFaces() below, and the first font asked for, wait.
    std::jthread faces([] {
        FatalSignalHandler::prepareThisThread();
        FontBook::registerFaces();
    });
    LocalAppPlatform platform(bundle);
    platform.startCrashReporting();
    std::unique_ptr<BrivelApp> app;
    // Declared after the app, so the window goes before the app it shows.
    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    Look::installImageProvider(&engine);
    // The window's and Home's QML types load on the engine's loader thread while the services,
    // the OpenGL driver and the fonts are set up; the loader asks this thread for each module's
    // set-up, hence the event processing in between.
    const QUrl mainUrl(u"qrc:/qt/qml/Brivel/App/Main.qml"_s);
    const QQmlComponent mainTypes(&engine, mainUrl, QQmlComponent::Asynchronous);
    const QQmlComponent homeTypes(&engine, QUrl(u"qrc:/qt/qml/Brivel/Themes/HomeView.qml"_s),
                                  QQmlComponent::Asynchronous);
    QCoreApplication::processEvents();
    try {
        app = std::make_unique<BrivelApp>(platform, bundle);
    } catch (const ServiceError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    app->registerQmlSingletons();
    app->launch();
    // After the services: starting a thread waits for the lock that the driver's loading holds.
    GraphicsWarmUp graphics(GraphicsWarmUp::firstScreenModules());
    QCoreApplication::processEvents();
    FontBook::registerFaces();
    QCoreApplication::processEvents();

    engine.setInitialProperties({{u"app"_s, QVariant::fromValue(app.get())}, {u"visible"_s, false}});
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &application,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(mainUrl);
    auto *window = engine.rootObjects().isEmpty()
        ? nullptr
        : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (window) {
        probeFirstFrame(window, clock);
        UiProbe::startFromEnvironment(window);
        // Made hidden, and shown once the driver is loaded: showing it is its first use here.
        graphics.wait();
        window->setVisible(true);
    }
    return QGuiApplication::exec();
}
