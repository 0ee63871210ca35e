#pragma once

#include <QObject>

/// The app's passages to the foreground. This base only forwards what it is told (tests post
/// events by hand); GuiApplicationLifecycle follows the running application.
class ApplicationLifecycle : public QObject
{
    Q_OBJECT
public:
    explicit ApplicationLifecycle(QObject *parent = nullptr)
        : QObject(parent)
    {}

    /// Announces a return to the foreground.
    void postWillEnterForeground() { Q_EMIT willEnterForeground(); }

Q_SIGNALS:
    /// The app is coming back to the foreground; one signal per return, on the GUI thread.
    void willEnterForeground();
};

/// Follows QGuiApplication's state: each change to Active after the app had been active and
/// then left that state is a return to the foreground (the first activation at launch is not).
class GuiApplicationLifecycle : public ApplicationLifecycle
{
    Q_OBJECT
public:
    /// Needs a QGuiApplication.
    explicit GuiApplicationLifecycle(QObject *parent = nullptr);

    /// Takes one state change of the application (connected to QGuiApplication's signal).
    void onStateChanged(Qt::ApplicationState state);

private:
    bool m_hasBeenActive = false;
    bool m_isActive = false;
};
