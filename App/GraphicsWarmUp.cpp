#include "App/GraphicsWarmUp.h"

#include <QFile>
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QPauseAnimation>
#include <QPluginLoader>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QThread>

using namespace Qt::StringLiterals;

GraphicsWarmUp::GraphicsWarmUp(const QStringList &qmlModules)
{
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    // Answers the threaded-rendering question without a context, and sets up the platform's
    // OpenGL integration on this thread, before the worker uses it.
    const bool setHere = !qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK");
    qputenv("QT_OPENGL_NO_SANITY_CHECK", "1");
    QOpenGLContext::supportsThreadedOpenGL();
    if (setHere)
        qunsetenv("QT_OPENGL_NO_SANITY_CHECK");
    // The engine's own loaders of these files share the loaded library instead of opening it.
    for (const QString &module : qmlModules) {
        for (const QString &file : pluginFiles(module)) {
            auto loader = std::make_unique<QPluginLoader>(file);
            if (loader->load())
                m_plugins.push_back(std::move(loader));
        }
    }
    // The first window's animation timer: made on first use with a thread-local destructor, whose
    // registration waits for the lock that the driver's loading holds.
    {
        QPauseAnimation timer(1);
        timer.start();
        timer.stop();
    }
    // A context that is made and dropped: the driver and the display's set-up stay for the
    // window's own contexts.
    m_driver.reset(QThread::create([] {
        QOpenGLContext context;
        context.create();
    }));
    m_driver->start();
}

QStringList GraphicsWarmUp::firstScreenModules()
{
    return {u"QtQml.WorkerScript"_s, u"QtQuick.Window"_s, u"QtQuick.Controls"_s, u"QtQuick.Controls.Basic"_s,
            u"QtQuick.Controls.impl"_s, u"QtQuick.Templates"_s, u"QtQuick.Shapes"_s};
}

// "plugin NAME" or "optional plugin NAME" lines.
QStringList GraphicsWarmUp::pluginFiles(const QString &module)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + u'/' + QString(module).replace(u'.', u'/');
    QFile qmldir(folder + u"/qmldir"_s);
    if (!qmldir.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList files;
    while (!qmldir.atEnd()) {
        QList<QByteArray> words = qmldir.readLine().simplified().split(' ');
        if (!words.isEmpty() && words.constFirst() == "optional")
            words.removeFirst();
        if (words.size() >= 2 && words.at(0) == "plugin")
            files.append(folder + u"/lib"_s + QString::fromUtf8(words.at(1)) + u".so"_s);
    }
    return files;
}

GraphicsWarmUp::~GraphicsWarmUp()
{
    wait();
}

void GraphicsWarmUp::wait()
{
    if (m_driver)
        m_driver->wait();
}
