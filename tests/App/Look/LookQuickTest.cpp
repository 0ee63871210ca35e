/*
 * Runs the Look QML tests as one flavour. Before QML loads, the set-up picks the flavour from
 * BRIVEL_TEST_FLAVOUR, installs a matching main bundle, registers fonts and applies the navigation
 * and tab bar appearance. It then hands QML the path where the button-styles screenshot should go.
 */
#include "App/Look/FontBook.h"
#include "App/Look/NavigationBarTheme.h"
#include "App/Look/TabBarTheme.h"
#include "Core/Flavour/Flavour.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

// Both plugins are linked statically, so their modules are found under the qrc import path added
// below.
Q_IMPORT_QML_PLUGIN(Brivel_UIPlugin)
Q_IMPORT_QML_PLUGIN(Brivel_LookPlugin)

using namespace Qt::StringLiterals;

// Runs as the flavour named by BRIVEL_TEST_FLAVOUR ("quovix" or "brivel").
class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_flavour = qEnvironmentVariable("BRIVEL_TEST_FLAVOUR", u"quovix"_s);
        // Any value other than "brivel" runs as Quovix.
        const Flavour flavour = m_flavour == u"brivel" ? Flavour::Brivel : Flavour::Quovix;
        Bundle::setMain(Bundle(bundlePrefix(flavour) + u".test"_s, {{u"CFBundleName"_s, m_flavour}}));
        FontBook::registerFaces();
        NavigationBarTheme::applyAppearance();
        TabBarTheme::applyAppearance();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(u"qrc:/qt/qml"_s);
        const QString dir = qEnvironmentVariable("BRIVEL_SCREENSHOT_DIR", QDir::currentPath());
        QDir().mkpath(dir);
        // The flavour is in the file name, so runs of both flavours can share one directory
        // without overwriting each other.
        engine->rootContext()->setContextProperty(u"screenshotPath"_s, dir + u"/button-styles-"_s + m_flavour + u".png"_s);
    }

private:
    QString m_flavour;
};

QUICK_TEST_MAIN_WITH_SETUP(LookQuickTest, Setup)

#include "LookQuickTest.moc"
