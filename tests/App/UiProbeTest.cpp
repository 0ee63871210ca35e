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

#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype lineLimit = 64 * 1024;
const QByteArray inputsRequest = "{\"op\":\"inputs\"}\n";

/// An "inputs" request padded to `bytes` before its line feed.
QByteArray paddedRequest(qsizetype bytes)
{
    const QByteArray head = R"({"op":"inputs","pad":")";
    const QByteArray tail = R"("})";
    return head + QByteArray(bytes - head.size() - tail.size(), 'x') + tail + '\n';
}

/// A socket file that no server answers: bound, then closed without being removed.
bool makeStaleSocket(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), native.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

/// The probe at `path` answers a request.
bool probeAnswers(const QString &path)
{
    QLocalSocket client;
    client.connectToServer(path);
    if (!client.waitForConnected(5000))
        return false;
    client.write(inputsRequest);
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
        std::unique_ptr<FifoWatch> fifo;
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
        QVERIFY(made);

        QQuickWindow window;
        if (!listens)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"does not listen at"_s));
        UiProbe probe(&window, path);
        if (listens)
            QVERIFY(probeAnswers(path));
        // What stood there is left as it was.
        if (scene == u"file" || scene == u"link") {
            QFile notes(scene == u"file" ? path : target);
            QVERIFY(notes.open(QIODevice::ReadOnly));
            QCOMPARE(notes.readAll(), QByteArray("keep me"));
            QCOMPARE(QFileInfo(path).isSymLink(), scene == u"link");
        }
        if (scene == u"folder")
            QVERIFY(QFileInfo(path).isDir());
        if (fifo)
            QVERIFY2(!fifo->opened, "the FIFO was opened");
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
        QTest::newRow("a line that never ends") << QByteArray(4 * lineLimit * 16, 'x') << -1;
        QByteArray many;
        for (int i = 0; i < 2000; ++i)
            many += inputsRequest;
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
            QTRY_VERIFY_WITH_TIMEOUT((lines += client.readAll().count('\n')) == answers, 10'000);
            QCOMPARE(client.state(), QLocalSocket::ConnectedState);
        }
        // The probe goes on answering others.
        QVERIFY(probeAnswers(path));
    }
};

QTEST_MAIN(UiProbeTest)
#include "UiProbeTest.moc"
