#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;
class QQuickWindow;

/// A window's answers to a test that drives the app with real input: started only when the
/// environment names a socket (BRIVEL_UI_PROBE), it reads one JSON request a line and answers one
/// JSON line: where a text or a named item is shown and whether a press there reaches it
/// ("find"), every text on screen ("texts"), what a press at a point reaches ("at"), a property of
/// a named item ("get"), and the window's place on the screen ("window"). It only reads; it never
/// acts on the app.
class UiProbe : public QObject
{
    Q_OBJECT

public:
    /// Listens on `socketPath` (owner-only) for requests about `window`.
    UiProbe(QQuickWindow *window, const QString &socketPath, QObject *parent = nullptr);

    /// Starts a probe for the app's window when BRIVEL_UI_PROBE is set; null otherwise.
    static UiProbe *startFromEnvironment(QQuickWindow *window);

    /// The answer to one request.
    [[nodiscard]] QJsonObject answer(const QJsonObject &request) const;

private:
    void serve(QLocalSocket *socket);

    QPointer<QQuickWindow> m_window;
    QLocalServer *m_server;
};
