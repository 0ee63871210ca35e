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

bool GraphicsWarmUp::rendersWithOpenGL()
{
    // What the user or the app asked for, before anything of OpenGL is touched.
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return false;
    QString backend = QQuickWindow::sceneGraphBackend();
    if (backend.isEmpty())
        backend = qEnvironmentVariable("QT_QUICK_BACKEND");
    if (backend.isEmpty())
        backend = qEnvironmentVariable("QMLSCENE_DEVICE");
    if (!backend.isEmpty() && backend != u"rhi")
        return false;
    // Answers the threaded-rendering question without a context, and sets up the platform's
    // OpenGL integration on this thread, before the worker uses it.
    const bool setHere = !qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK");
    qputenv("QT_OPENGL_NO_SANITY_CHECK", "1");
    QOpenGLContext::supportsThreadedOpenGL();
    if (setHere)
        qunsetenv("QT_OPENGL_NO_SANITY_CHECK");
    // A platform without OpenGL (offscreen) makes Qt Quick fall back to its software renderer,
    // which it decides as its first window is made: a window made and dropped asks it (about
    // 1 ms, now that the question above is answered).
    {
        const QQuickWindow probe;
    }
    backend = QQuickWindow::sceneGraphBackend();
    return backend.isEmpty() || backend == u"rhi";
}

GraphicsWarmUp::GraphicsWarmUp(const QStringList &qmlModules)
{
    if (!rendersWithOpenGL())
        return;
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
    // The window, the tabs' stacks, Home and its cards draw with Qt Quick alone; Home's scroll bar,
    // alerts, covers, sheets and the back chevron, which bring the templates, the Controls and the
    // shapes, load beside the first frame or when first shown.
    return {u"QtQml.WorkerScript"_s};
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
