#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;
class QQuickWindow;

/// A window's answers to a test that drives the app with real input: started only when the
/// environment names a socket (BRIVEL_UI_PROBE), it reads one JSON request a line and answers one
/// JSON line: where a text or a named item is shown and whether a press there reaches it
/// ("find"), every text on screen ("texts"), what a press at a point reaches ("at"), a property of
/// a named item ("get"; an object as its name), the popups and stacks still in a transition
/// ("moving"), the item that has the keyboard focus ("focus"), how many presses, releases, key
/// presses and wheel turns the window has received ("inputs", so that a test knows its input was
/// handled before it looks), and the window's place on the screen ("window"). It only reads; it
/// never acts on the app. A request line is at most 64 KB (a longer one drops its connection),
/// read a line's limit at a time; the probe never listens where something other than a stale
/// socket is. It serves at most eight connections at once (a further one is closed as it comes,
/// with a console line) and holds at most 256 KB of answers a client has not read, plus the
/// answer that crossed it: beyond that the connection's requests wait until the client reads. A
/// connection's memory goes with it when either side closes it.
class UiProbe : public QObject
{
    Q_OBJECT

public:
    /// Listens on `socketPath` (owner-only) for requests about `window`; refuses (console line)
    /// a path that holds anything but a socket no server answers, and leaves it as it is.
    UiProbe(QQuickWindow *window, const QString &socketPath, QObject *parent = nullptr);

    /// Starts a probe for the app's window when BRIVEL_UI_PROBE is set; null otherwise.
    static UiProbe *startFromEnvironment(QQuickWindow *window);

    /// The answer to one request.
    [[nodiscard]] QJsonObject answer(const QJsonObject &request) const;

    /// The connections being served, each until its socket is gone.
    [[nodiscard]] int connectionCount() const { return int(m_sockets.size()); }
    /// The bytes of answers written but not yet taken by their clients, over all connections.
    [[nodiscard]] qint64 heldAnswerBytes() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void serve(QLocalSocket *socket);
    void readRequests(QLocalSocket *socket);
    void dropOverlongLine(QLocalSocket *socket);

    QPointer<QQuickWindow> m_window;
    QLocalServer *m_server;
    QList<QLocalSocket *> m_sockets;
    /// True from a refused connection until one closes: one console line for a burst.
    bool m_refusing = false;
    qint64 m_presses = 0;
    qint64 m_releases = 0;
    qint64 m_keys = 0;
    qint64 m_wheels = 0;
};
