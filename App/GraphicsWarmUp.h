#pragma once

#include <QStringList>

#include <memory>
#include <vector>

class QPluginLoader;
class QThread;

/// Start-up work taken off the window's path: the OpenGL driver that the window renders with is
/// loaded on a worker thread while the app sets itself up and makes its first screen.
///
/// Qt would load it on the GUI thread as the first window is made, to check with a context made
/// and dropped there whether the driver renders safely on a thread of its own; that check, which
/// only turns threaded rendering off for drivers Qt lists as unfit, is skipped. Loading the driver
/// holds the dynamic loader's lock for tens of milliseconds, which loading a library, starting a
/// thread or a thread's first use of some thread-locals wait for; so the plugins of the Qt modules
/// that the first screen imports, and this thread's animation timer, are made before: the QML type
/// loader and the window then find them made instead of waiting for that lock.
class GraphicsWarmUp
{
public:
    /// Loads the plugins of `qmlModules` (URIs such as "QtQuick.Controls") and starts loading the
    /// driver, when the scene graph renders with OpenGL (rendersWithOpenGL()); else does nothing.
    /// Needs the QGuiApplication.
    explicit GraphicsWarmUp(const QStringList &qmlModules);
    /// Waits for the worker.
    ~GraphicsWarmUp();

    GraphicsWarmUp(const GraphicsWarmUp &) = delete;
    GraphicsWarmUp &operator=(const GraphicsWarmUp &) = delete;

    /// Whether Qt Quick will render this application's windows with OpenGL: not when the software
    /// renderer (or another backend or graphics API) is asked for, nor on a platform without
    /// OpenGL. Needs the QGuiApplication; the first call may make and drop a hidden window.
    [[nodiscard]] static bool rendersWithOpenGL();
    /// The Qt modules with plugins that the window and Home import.
    [[nodiscard]] static QStringList firstScreenModules();
    /// The plugin files that `module`'s qmldir names, where the QML engine finds Qt's modules.
    [[nodiscard]] static QStringList pluginFiles(const QString &module);

    /// Waits until the driver is loaded. Call it before a window is shown: the platform's OpenGL
    /// set-up that the worker goes through is not safe to enter from two threads.
    void wait();

private:
    std::vector<std::unique_ptr<QPluginLoader>> m_plugins;
    std::unique_ptr<QThread> m_driver;
};
