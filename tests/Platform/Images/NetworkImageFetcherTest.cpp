#include "Platform/Errors/ServiceError.h"
#include "Platform/Images/NetworkImageFetcher.h"
#include "tests/Platform/Images/LocalImageServer.h"
#include "tests/Support/TaskOutcome.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

/// An HTTP server on a thread of its own (so it goes on while the test holds the GUI thread)
/// that answers every request with a chunked body that never ends: as fast as the connection
/// takes it, or one byte every `dripMs`.
class EndlessServer : public QThread
{
public:
    explicit EndlessServer(int dripMs = 0)
        : m_dripMs(dripMs)
    {
        start();
        m_ready.acquire();
    }
    ~EndlessServer() override
    {
        quit();
        wait();
    }

    [[nodiscard]] QUrl url() const { return QUrl(u"http://127.0.0.1:%1/endless.jpg"_s.arg(m_port.load())); }
    /// Bytes the connections took so far.
    std::atomic<qint64> sent{0};
    std::atomic<bool> connected{false};
    std::atomic<bool> closed{false};

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        m_port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                serve(socket);
        });
        m_ready.release();
        exec();
    }

private:
    void serve(QTcpSocket *socket)
    {
        connected = true;
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this](qint64 n) { sent += n; });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            closed = true;
            socket->deleteLater();
        });
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nTransfer-Encoding: chunked\r\n\r\n");
        if (m_dripMs > 0) {
            auto *drip = new QTimer(socket);
            QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write("1\r\nx\r\n"); });
            drip->start(m_dripMs);
            return;
        }
        const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, 'x') + "\r\n";
        const auto pump = [socket, chunk] {
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * chunk.size())
                socket->write(chunk);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        pump();
    }

    int m_dripMs;
    std::atomic<quint16> m_port{0};
    QSemaphore m_ready;
};

constexpr qint64 megabyte = 1 << 20;

} // namespace

class NetworkImageFetcherTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void followsRedirectChains_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<QString>("error");
        for (int hops = 1; hops <= 5; ++hops)
            QTest::addRow("%d hops", hops) << hops << QString();
        QTest::newRow("6 hops") << 6 << u"The image address redirects too many times."_s;
    }

    void followsRedirectChains()
    {
        QFETCH(int, hops);
        QFETCH(QString, error);
        LocalImageServer server;
        // /hop0 -> /hop1 -> ... -> /hop<hops> (the image); a relative and an absolute Location.
        for (int i = 0; i < hops; ++i) {
            const QString next = u"/hop%1"_s.arg(i + 1);
            const QByteArray location = i % 2 ? server.url(next).toEncoded() : next.toLatin1();
            server.serve(u"/hop%1"_s.arg(i), {i % 2 ? 301 : 302, {}, location});
        }
        server.serve(u"/hop%1"_s.arg(hops), {200, "image bytes", {}});

        NetworkImageFetcher fetcher;
        TaskOutcome<QByteArray> outcome;
        capture(fetcher.fetch(server.url(u"/hop0"_s), megabyte), &outcome);
        QTRY_VERIFY_WITH_TIMEOUT(outcome.done, 10'000);
        QCOMPARE(outcome.error.value_or(QString()), error);
        if (error.isEmpty())
            QCOMPARE(*outcome.value, QByteArray("image bytes"));
        else
            QCOMPARE(failureAs<ServiceError>(outcome)->code(), 26);
        // Every hop sent once; the address past the fifth redirect never asked.
        for (int i = 0; i <= std::min(hops, 5); ++i)
            QCOMPARE(server.requests(u"/hop%1"_s.arg(i)), 1);
        QCOMPARE(server.requests(u"/hop6"_s), 0);
    }

    void endlessBodyIsCutOffAtTheLimitWhileTheGuiThreadIsBusy()
    {
        EndlessServer server;
        NetworkImageFetcher fetcher;
        TaskOutcome<QByteArray> outcome;
        capture(fetcher.fetch(server.url(), megabyte), &outcome);
        QTRY_VERIFY(server.connected);

        // The GUI thread is held, as by a long layout, while the server sends: the reply may only
        // buffer its chunk, so the connection stalls far below what an unbounded buffer takes.
        QElapsedTimer held;
        held.start();
        qint64 last = -1;
        QElapsedTimer still;
        still.start();
        while (server.sent < 256 * megabyte && held.elapsed() < 20'000) {
            if (server.sent != last) {
                last = server.sent;
                still.restart();
            } else if (still.elapsed() > 1000) {
                break; // stalled
            }
            QThread::msleep(10);
        }
        const qint64 sentWhileHeld = server.sent;

        QTRY_VERIFY_WITH_TIMEOUT(outcome.done, 10'000);
        const auto error = failureAs<ServiceError>(outcome);
        QVERIFY2(error, "the endless body was accepted");
        QCOMPARE(error->code(), 22);
        QTRY_VERIFY(server.closed);
        qInfo("sent while held: %lld MB, in all: %lld MB", sentWhileHeld / megabyte, server.sent / megabyte);
        // The limit, the reply's chunk and the loopback connection's own buffers.
        QVERIFY2(server.sent < 48 * megabyte, qPrintable(u"%1 bytes sent"_s.arg(server.sent)));
    }

    void slowDripEndsAtTheDeadline()
    {
        EndlessServer server(50);
        NetworkImageFetcher fetcher(30'000, 500);
        TaskOutcome<QByteArray> outcome;
        capture(fetcher.fetch(server.url(), 32 * megabyte), &outcome);
        QTRY_VERIFY_WITH_TIMEOUT(outcome.done, 10'000);
        const auto error = failureAs<ServiceError>(outcome);
        QVERIFY2(error, "the drip was accepted");
        QCOMPARE(error->code(), 25);
        QCOMPARE(error->description(), u"The image took too long to load."_s);
        QTRY_VERIFY(server.closed);
    }
};

QTEST_GUILESS_MAIN(NetworkImageFetcherTest)
#include "NetworkImageFetcherTest.moc"
