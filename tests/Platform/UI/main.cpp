/*
 * Runs the QML UI tests with the statically imported UI plugin. Setup puts QStandardPaths into
 * test mode once the application exists, and lets the engine resolve imports from the qrc:/qt/qml
 * resources.
 */
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Brivel_UIPlugin)

using namespace Qt::StringLiterals;

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() { QStandardPaths::setTestModeEnabled(true); }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(u"qrc:/qt/qml"_s); }
};

QUICK_TEST_MAIN_WITH_SETUP(UIQuickTest, Setup)

#include "main.moc"
