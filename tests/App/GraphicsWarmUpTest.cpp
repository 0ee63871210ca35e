#include "App/GraphicsWarmUp.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

class GraphicsWarmUpTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pluginFiles_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plugin line") << u"QtQuick.Controls"_s << u"libqtquickcontrols2plugin.so"_s;
        QTest::newRow("optional plugin line") << u"QtQml.WorkerScript"_s << u"libworkerscriptplugin.so"_s;
        QTest::newRow("no such module") << u"Brivel.NoSuchModule"_s << QString();
    }
    void pluginFiles()
    {
        QFETCH(QString, module);
        QFETCH(QString, fileName);
        const QStringList files = GraphicsWarmUp::pluginFiles(module);
        if (fileName.isEmpty()) {
            QVERIFY(files.isEmpty());
            return;
        }
        QCOMPARE(files.size(), 1);
        QCOMPARE(QFileInfo(files.constFirst()).fileName(), fileName);
        QVERIFY(QFileInfo::exists(files.constFirst()));
    }

    // A module in the list without a plugin file on this machine only makes start-up wait longer,
    // so nothing else would notice it.
    void firstScreenModulesHavePlugins()
    {
        for (const QString &module : GraphicsWarmUp::firstScreenModules()) {
            const QStringList files = GraphicsWarmUp::pluginFiles(module);
            QVERIFY2(!files.isEmpty(), qPrintable(module));
            for (const QString &file : files)
                QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        }
    }

    // The worker ends whether or not the platform gives a context, and waiting twice is harmless.
    void waits()
    {
        GraphicsWarmUp warmUp(GraphicsWarmUp::firstScreenModules());
        warmUp.wait();
        warmUp.wait();
    }
};

QTEST_MAIN(GraphicsWarmUpTest)
#include "GraphicsWarmUpTest.moc"
