#include "App/AppFonts.h"
#include "App/BrivelApp.h"
#include "App/LocalAppPlatform.h"
#include "App/UiProbe.h"
#include "BrivelQmlPlugins.h"
#include "Look/Look.h"
#include "Core/Flavour/Flavour.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/PhotoDecoder.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>


using namespace Qt::StringLiterals;

namespace {

// Start-up probe for benchmarks and screenshots: with BRIVEL_FIRST_FRAME set, print the time to the
// first frame of the window, save that frame when the variable names a .png file, and quit.
void probeFirstFrame(QQmlApplicationEngine &engine, const QElapsedTimer &clock)
{
    const QString target = qEnvironmentVariable("BRIVEL_FIRST_FRAME");
    if (target.isEmpty() || engine.rootObjects().isEmpty())
        return;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, target, &clock] {
        std::printf("first frame after %lld ms\n", static_cast<long long>(clock.elapsed()));
        std::fflush(stdout);
        if (target.endsWith(u".png"_s))
            window->grabWindow().save(target);
        QCoreApplication::quit();
    }, Qt::SingleShotConnection);
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QGuiApplication application(argc, argv);
    PhotoDecoder::installAllocationLimit();
    const Bundle bundle = Bundle::main();
    QGuiApplication::setApplicationName(bundleName(bundle));
    QGuiApplication::setOrganizationName(u"Orbanix"_s);
    QGuiApplication::setApplicationVersion(shortVersion(bundle));
    QQuickStyle::setStyle(u"Basic"_s);
    registerAppFonts();

    LocalAppPlatform platform(bundle);
    std::unique_ptr<BrivelApp> app;
    try {
        app = std::make_unique<BrivelApp>(platform, bundle);
    } catch (const ServiceError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    app->registerQmlSingletons();
    app->launch();

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    Look::installImageProvider(&engine);
    engine.setInitialProperties({{u"app"_s, QVariant::fromValue(app.get())}});
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &application,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(u"qrc:/qt/qml/Brivel/App/Main.qml"_s));
    probeFirstFrame(engine, clock);
    if (!engine.rootObjects().isEmpty())
        UiProbe::startFromEnvironment(qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()));
    const int status = QGuiApplication::exec();
    // The window goes before the app it shows.
    engine.deleteLater();
    return status;
}
