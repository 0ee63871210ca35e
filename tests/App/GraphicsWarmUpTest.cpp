#include "App/GraphicsWarmUp.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Whether this process has mapped a Mesa driver (the libraries an OpenGL context loads).
bool driverLoaded()
{
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = maps.readAll();
    return text.contains("_dri.so") || text.contains("libgallium") || text.contains("libGLX_mesa")
        || text.contains("libEGL_mesa");
}

// The child of rendersWithOpenGLInEachRendering: warms up as main() does and reports.
int warmUpChild(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const bool openGL = GraphicsWarmUp::rendersWithOpenGL();
    GraphicsWarmUp warmUp(GraphicsWarmUp::firstScreenModules());
    warmUp.wait();
    std::printf("opengl %d driver %d\n", int(openGL), int(driverLoaded()));
    return 0;
}

// An X server of its own, for as long as it lives.
class Xvfb
{
public:
    Xvfb()
    {
        if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty())
            return;
        m_server.setProgram(u"Xvfb"_s);
        m_server.setArguments({u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s, u"-nolisten"_s, u"tcp"_s});
        m_server.start();
        if (m_server.waitForStarted() && m_server.waitForReadyRead(10000))
            m_display = u':' + QString::fromLatin1(m_server.readLine().trimmed());
    }
    ~Xvfb()
    {
        m_server.terminate();
        m_server.waitForFinished();
    }
    /// ":N", or empty when there is no Xvfb here.
    [[nodiscard]] QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

} // namespace

class GraphicsWarmUpTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Quick renders with OpenGL only in a real window without the software renderer asked
    // for; elsewhere the warm-up loads no driver, since nothing would use it.
    void rendersWithOpenGLInEachRendering_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("openGL");
        QTest::newRow("offscreen") << u"offscreen"_s << QString() << false;
        QTest::newRow("real window, software renderer") << u"xcb"_s << u"software"_s << false;
        QTest::newRow("real window, OpenGL") << u"xcb"_s << QString() << true;
    }
    void rendersWithOpenGLInEachRendering()
    {
        QFETCH(QString, platform);
        QFETCH(QString, backend);
        QFETCH(bool, openGL);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"BRIVEL_WARM_UP_CHILD"_s, u"1"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, platform);
        environment.remove(u"QT_QUICK_BACKEND"_s);
        environment.remove(u"DISPLAY"_s);
        if (!backend.isEmpty())
            environment.insert(u"QT_QUICK_BACKEND"_s, backend);
        std::unique_ptr<Xvfb> server;
        if (platform == u"xcb") {
            server = std::make_unique<Xvfb>();
            if (server->display().isEmpty())
                QSKIP("no Xvfb on this machine");
            environment.insert(u"DISPLAY"_s, server->display());
        }
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QString report = QString::fromLatin1(child.readAllStandardOutput()).trimmed();
        QCOMPARE(report, u"opengl %1 driver %1"_s.arg(int(openGL)));
    }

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

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("BRIVEL_WARM_UP_CHILD"))
        return warmUpChild(argc, argv);
    QGuiApplication application(argc, argv);
    GraphicsWarmUpTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "GraphicsWarmUpTest.moc"
