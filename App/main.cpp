#include "App/AppFonts.h"
#include "App/Look/NavigationBarTheme.h"
#include "App/Look/TabBarTheme.h"
#include "Core/Flavour/Flavour.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Brivel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Brivel_LookPlugin)
Q_IMPORT_QML_PLUGIN(Brivel_UIPlugin)

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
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
    engine.setInitialProperties({
        {u"appName"_s, bundleName(bundle)},
        {u"quovix"_s, isQuovixFlavour(bundle)},
        {u"fontFamily"_s, registerAppFonts()},
    });
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(u"qrc:/qt/qml/Brivel/App/Main.qml"_s));
    return QGuiApplication::exec();
}
