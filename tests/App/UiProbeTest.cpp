/*
 * Checks UiProbe, a local-socket server for a QQuickWindow that answers line-based JSON requests.
 * The tests cover where it agrees to listen, leaving whatever stood at the path untouched; how it
 * treats overlong lines and floods of requests; and the limits on open connections and on answer
 * bytes held for clients that do not read. Raw POSIX sockets make stale socket files and clients
 * that never read, since a QLocalSocket would read for them in the event loop.
 */
#include "App/UiProbe.h"
#include "tests/Platform/Settings/FifoWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The longest request line the test expects the probe to accept, excluding its line feed.
constexpr qsizetype lineLimit = 64 * 1024;
// The probe answers this with a JSON object holding "presses"; probeAnswers relies on that.
const QByteArray inputsRequest = "{\"op\":\"inputs\"}\n";

/// An "inputs" request padded to `bytes` before its line feed.
QByteArray paddedRequest(qsizetype bytes)
{
    const QByteArray head = R"({"op":"inputs","pad":")";
    const QByteArray tail = R"("})";
    // Head, padding and tail add up to exactly `bytes`. For 65536 that is 22 + 65512 + 2.
    return head + QByteArray(bytes - head.size() - tail.size(), 'x') + tail + '\n';
}

/// A socket file that no server answers: bound, then closed without being removed.
bool makeStaleSocket(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address supplies the terminating zero after the copied path.
    std::memcpy(address.sun_path, native.constData(), native.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the socket file. Closing without unlinking leaves a file that no one accepts
    // on.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

/// A client of the socket at `path` that never reads: a plain socket, so that nothing reads for
/// it; -1 when it cannot connect.
int connectRaw(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), native.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

/// The probe at `path` answers a request.
bool probeAnswers(const QString &path)
{
    QLocalSocket client;
    client.connectToServer(path);
    if (!client.waitForConnected(5000))
        return false;
    client.write(inputsRequest);
    // Waits up to 10 seconds for one whole line, then checks that it parses to an object with
    // "presses".
    return QTest::qWaitFor([&] { return client.canReadLine(); }, 10'000)
        && QJsonDocument::fromJson(client.readLine()).object().contains(u"presses"_s);
}

} // namespace

class UiProbeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listensOnlyWhereNothingOrAStaleSocketIs_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("listens");
        QTest::newRow("nothing") << u"nothing"_s << true;
        QTest::newRow("stale socket") << u"stale"_s << true;
        QTest::newRow("regular file") << u"file"_s << false;
        QTest::newRow("folder") << u"folder"_s << false;
        QTest::newRow("FIFO") << u"fifo"_s << false;
        QTest::newRow("link to a file") << u"link"_s << false;
        QTest::newRow("another server's socket") << u"live"_s << false;
    }

    void listensOnlyWhereNothingOrAStaleSocketIs()
    {
        QFETCH(QString, scene);
        QFETCH(bool, listens);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"probe"_s);
        const QString target = dir.filePath(u"notes.txt"_s);
        // Reports whether anything opened the FIFO, which would mean the probe touched it.
        std::unique_ptr<FifoWatch> fifo;
        // For "live", a second server already holds the path.
        QLocalServer other;
        bool made = true;
        const auto writeNotes = [](const QString &file) {
            QFile notes(file);
            return notes.open(QIODevice::WriteOnly) && notes.write("keep me") == 7;
        };
        if (scene == u"stale")
            made = makeStaleSocket(path);
        else if (scene == u"file")
            made = writeNotes(path);
        else if (scene == u"folder")
            made = QDir(dir.path()).mkdir(u"probe"_s);
        else if (scene == u"fifo")
            made = (fifo = std::make_unique<FifoWatch>(path))->made;
        else if (scene == u"link")
            made = writeNotes(target) && QFile::link(target, path);
        else if (scene == u"live")
            made = other.listen(path);
        // Fails the row if its scene could not be built, rather than testing an empty path.
        QVERIFY(made);

        QQuickWindow window;
        if (!listens)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"does not listen at"_s));
        UiProbe probe(&window, path);
        if (listens)
            QVERIFY(probeAnswers(path));
        // What stood there is left as it was.
        if (scene == u"file" || scene == u"link") {
            // For a link, the file it points to is read, to show it was neither followed and
            // overwritten nor replaced.
            QFile notes(scene == u"file" ? path : target);
            QVERIFY(notes.open(QIODevice::ReadOnly));
            QCOMPARE(notes.readAll(), QByteArray("keep me"));
            QCOMPARE(QFileInfo(path).isSymLink(), scene == u"link");
        }
        if (scene == u"folder")
            QVERIFY(QFileInfo(path).isDir());
        if (fifo)
            QVERIFY2(!fifo->opened, "the FIFO was opened");
        // The other server still gets new connections, so the probe did not take over its path.
        if (scene == u"live") {
            QLocalSocket client;
            client.connectToServer(path);
            QVERIFY(client.waitForConnected(5000));
            QTRY_VERIFY(other.hasPendingConnections());
        }
    }

    void boundsRequestLines_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("answers"); // -1: the connection is dropped
        QTest::newRow("a line at the limit") << paddedRequest(lineLimit) << 1;
        QTest::newRow("a line a byte over") << paddedRequest(lineLimit + 1) << -1;
        // 4 MiB of text with no line feed, which must be dropped rather than buffered.
        QTest::newRow("a line that never ends") << QByteArray(4 * lineLimit * 16, 'x') << -1;
        QByteArray many;
        for (int i = 0; i < 2000; ++i)
            many += inputsRequest;
        // All 2000 requests arrive together and each gets its own answer line.
        QTest::newRow("2000 requests at once") << many << 2000;
    }

    void boundsRequestLines()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, answers);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"probe"_s);
        QQuickWindow window;
        UiProbe probe(&window, path);

        QLocalSocket client;
        client.connectToServer(path);
        QVERIFY(client.waitForConnected(5000));
        if (answers < 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"dropped a connection"_s));
        client.write(sent);
        if (answers < 0) {
            QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 10'000);
        } else {
            int lines = 0;
            // readAll empties the buffer, so the line feeds are added up across polls until the
            // total matches.
            QTRY_VERIFY_WITH_TIMEOUT((lines += client.readAll().count('\n')) == answers, 10'000);
            // Accepted requests leave the connection open, even after 2000 of them.
            QCOMPARE(client.state(), QLocalSocket::ConnectedState);
        }
        // The probe goes on answering others.
        QVERIFY(probeAnswers(path));
    }

    void boundsItsConnectionsAndGivesThemBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"probe"_s);
        QQuickWindow window;
        UiProbe probe(&window, path);

        // Forty clients that ask and ask and never read: eight are served, the others are closed
        // as they come.
        QByteArray requests;
        for (int i = 0; i < 4'000; ++i)
            requests += inputsRequest;
        std::vector<int> clients;
        const auto ask = [&] {
            // As much as each socket takes without waiting.
            for (const int fd : clients)
                (void)::send(fd, requests.constData(), std::size_t(requests.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        };
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"refuses connections while 8 are open"_s));
        for (int i = 0; i < 40; ++i) {
            const int fd = connectRaw(path);
            QVERIFY(fd >= 0);
            clients.push_back(fd);
            // Lets the server accept each connection before the next arrives, so none are lost to
            // the short backlog.
            QCoreApplication::processEvents(); // the server takes it: its backlog is short
        }
        const auto closedByTheProbe = [](int fd) {
            char byte;
            // Peeking at end of file returns 0 only when the probe has closed the connection.
            // Pending answers return more than 0, and an empty open socket returns -1.
            return ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
        };
        // 40 clients with 8 allowed leaves 32 closed.
        QTRY_COMPARE_WITH_TIMEOUT(std::count_if(clients.cbegin(), clients.cend(), closedByTheProbe), 32, 10'000);
        QCOMPARE(probe.connectionCount(), 8);
        // Each served connection answers until its client's socket is full and it holds the limit
        // of what its client has not read, and the answer that crossed it; no more.
        constexpr qint64 limit = 256 * 1024;
        // Keeps sending until, taken over all 8 connections, the probe holds more than their
        // combined limit.
        QTRY_VERIFY_WITH_TIMEOUT((ask(), probe.heldAnswerBytes() > 8 * limit), 20'000);
        // Each connection may pass its limit by at most one answer, taken here to be under 1024
        // bytes.
        QVERIFY2(probe.heldAnswerBytes() < 8 * (limit + 1024), qPrintable(QString::number(probe.heldAnswerBytes())));
        QCOMPARE(probe.connectionCount(), 8);

        // As the clients go, so do their connections and what they held; a new client is served.
        for (const int fd : clients)
            ::close(fd);
        // Closing the clients frees every connection and what it held.
        QTRY_COMPARE_WITH_TIMEOUT(probe.connectionCount(), 0, 10'000);
        QVERIFY(probeAnswers(path));
    }
};

QTEST_MAIN(UiProbeTest)
#include "UiProbeTest.moc"
