#include "App/AppFonts.h"
#include "App/Look/Look.h"
#include "App/Look/NavigationBarTheme.h"
#include "App/Look/TabBarTheme.h"
#include "Core/Flavour/Flavour.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Brivel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Brivel_AlbumCreationPlugin)
Q_IMPORT_QML_PLUGIN(Brivel_LookPlugin)
Q_IMPORT_QML_PLUGIN(Brivel_UIPlugin)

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
    QGuiApplication app(argc, argv);
    const Bundle bundle = Bundle::main();
    QGuiApplication::setApplicationName(bundleName(bundle));
    QGuiApplication::setOrganizationName(u"Orbanix"_s);
    QGuiApplication::setApplicationVersion(shortVersion(bundle));
    QQuickStyle::setStyle(u"Basic"_s);
    registerAppFonts();
    NavigationBarTheme::applyAppearance();
    TabBarTheme::applyAppearance();

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    Look::installImageProvider(&engine);
    engine.setInitialProperties({
        {u"appName"_s, bundleName(bundle)},
        {u"quovix"_s, isQuovixFlavour(bundle)},
        {u"fontFamily"_s, registerAppFonts()},
    });
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(u"qrc:/qt/qml/Brivel/App/Main.qml"_s));
    probeFirstFrame(engine, clock);
    return QGuiApplication::exec();
}
