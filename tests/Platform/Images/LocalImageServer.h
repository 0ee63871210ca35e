/*
 * Serves canned HTTP answers on the loopback. serve() stores an Answer per path. Each connection's
 * bytes are buffered until the header ends; then the request path is counted and looked up. The
 * reply goes out after delayMs, and the socket is closed and deleted once the peer disconnects.
 * delayMs is read when each request arrives, so tests can change it between requests.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

/// An HTTP server on the loopback interface for image tests: answers GET requests for the paths
/// it was given (after `delayMs`), counts the requests per path and answers 404 to the rest.
/// One request per connection. GUI thread.
class LocalImageServer : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray location; // for a redirect
    };

    LocalImageServer()
    {
        // The system picks the port, and url() reads it back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }

    void serve(const QString &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    /// http://127.0.0.1:<port><path>
    [[nodiscard]] QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    [[nodiscard]] int requests(const QString &path) const { return m_requests.value(path); }

    int delayMs = 0;

private:
    void read(QTcpSocket *socket)
    {
        // A request may arrive over several reads, so bytes are kept per socket until the blank
        // line ending the header.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // The request line splits on spaces. Its second field is the path with any query, and a
        // line without one counts under the empty path.
        const QList<QByteArray> line = buffer.left(buffer.indexOf("\r\n")).split(' ');
        m_buffers.remove(socket);
        const QString path = line.size() > 1 ? QString::fromLatin1(line.at(1)) : QString();
        ++m_requests[path];
        // Unknown paths get a 404 with an empty body.
        const Answer answer = m_answers.value(path, Answer{404, {}, {}});
        // With the socket as context, the timer is dropped if the socket is destroyed first.
        QTimer::singleShot(delayMs, socket, [socket, answer] {
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
            if (!answer.location.isEmpty())
                reply += "Location: " + answer.location + "\r\n";
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
            socket->write(reply + answer.body);
            socket->disconnectFromHost();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QString, int> m_requests;
    // An entry is removed once its header is complete; a socket that never sends a full header
    // keeps its entry.
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
