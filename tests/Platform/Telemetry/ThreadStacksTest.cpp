// Every thread that Qt starts for the app has an alternate signal stack of its own, the crash
// handler's room when a thread's stack is used up: each thread of the process is asked, by a
// signal, whether it has one.
#include "Platform/Telemetry/FatalSignalHandler.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <array>
#include <atomic>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int askSignal = SIGUSR2;

/// One thread's answer: its id, then whether it has an alternate stack (-1 until it answers).
struct Answer
{
    std::atomic<long> tid{0};
    std::atomic<int> hasStack{-1};
};
std::array<Answer, 512> answers;

void answer(int)
{
    const long self = ::syscall(SYS_gettid);
    stack_t stack{};
    const bool has = ::sigaltstack(nullptr, &stack) == 0 && !(stack.ss_flags & SS_DISABLE) && stack.ss_size > 0;
    for (Answer &slot : answers) {
        if (slot.tid.load() == self) {
            slot.hasStack.store(has ? 1 : 0);
            return;
        }
    }
}

QByteArray statusLine(const QString &task, const QByteArray &key)
{
    QFile status(task + u"/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

/// Whether the thread of `task` (a /proc/self/task/<tid> folder) blocks `signal`.
bool blocks(const QString &task, int signal)
{
    return (statusLine(task, "SigBlk").toULongLong(nullptr, 16) >> (signal - 1)) & 1;
}

struct Thread
{
    long tid;
    QString name;
    bool hasStack;
};

/// Every thread of the process that can be asked, with its answer.
std::vector<Thread> askEveryThread()
{
    std::vector<Thread> threads;
    const QDir tasks(u"/proc/self/task"_s);
    std::vector<std::pair<long, QString>> asked;
    for (const QString &entry : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString task = tasks.filePath(entry);
        if (blocks(task, askSignal) || asked.size() == answers.size())
            continue;
        QFile comm(task + u"/comm"_s);
        const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : QString();
        answers[asked.size()].hasStack = -1;
        answers[asked.size()].tid = entry.toLong();
        asked.emplace_back(entry.toLong(), name);
    }
    for (const auto &[tid, name] : asked)
        ::syscall(SYS_tgkill, ::getpid(), tid, askSignal);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // A thread that ended meanwhile never answers.
        if (!QTest::qWaitFor([&] { return answers[i].hasStack != -1 || !QFile::exists(u"/proc/self/task/%1"_s.arg(asked[i].first)); }, 10'000))
            qWarning("thread %ld did not answer", asked[i].first);
        if (answers[i].hasStack != -1)
            threads.push_back({asked[i].first, asked[i].second, answers[i].hasStack == 1});
    }
    return threads;
}

} // namespace

class ThreadStacksTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        FatalSignalHandler::prepareThreads();
        // The app's window renders on a thread of its own; here too, whichever the back end.
        qputenv("QSG_RENDER_LOOP", "threaded");
        struct sigaction action
        {};
        action.sa_handler = answer;
        sigemptyset(&action.sa_mask);
        QVERIFY(::sigaction(askSignal, &action, nullptr) == 0);
    }

    void everyThreadQtStartsHasOne()
    {
        // The threads of a running app: the global pool (QtConcurrent), a pool of its own (as the
        // local cloud's worker), a QThread, the QML loader and the window's render thread.
        QtConcurrent::run([] {}).waitForFinished();
        QThreadPool own;
        QtConcurrent::run(&own, [] {}).waitForFinished();
        struct Running : QThread
        {
            ~Running() override
            {
                quit();
                wait();
            }
        } plain;
        plain.setObjectName(u"PlainQThread"_s);
        plain.start();
        QTemporaryDir dir;
        QFile qml(dir.filePath(u"Screen.qml"_s));
        QVERIFY(qml.open(QIODevice::WriteOnly));
        qml.write("import QtQuick\nRectangle { width: 100; height: 100; color: \"teal\" }\n");
        qml.close();
        QQmlEngine engine;
        QQmlComponent component(&engine, QUrl::fromLocalFile(qml.fileName()), QQmlComponent::Asynchronous);
        QTRY_VERIFY_WITH_TIMEOUT(component.isReady(), 20'000);
        // Kept to the end of the process, hidden: Qt 6.4's threaded software render loop can wait
        // for good in the window's destructor for a render thread that waits for an event (seen
        // on a busy machine).
        static std::atomic<bool> rendered = false;
        auto *window = new QQuickWindow;
        connect(
            window, &QQuickWindow::afterRendering, window, [] { rendered = true; }, Qt::DirectConnection);
        window->resize(100, 100);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY_WITH_TIMEOUT(rendered, 20'000);

        const std::vector<Thread> threads = askEveryThread();
        window->hide();
        QStringList seen;
        for (const Thread &thread : threads)
            seen.append(u"%1 %2 %3"_s.arg(thread.tid).arg(thread.name, thread.hasStack ? u"covered"_s : u"-"_s));
        qInfo().noquote() << u"threads:\n"_s + seen.join(u'\n');
        // Named by Qt after their classes (cut to 15 bytes): QSGRenderThread with OpenGL,
        // QSGSoftwareRenderThread with the software back end.
        const auto isQtThread = [](const QString &name) {
            return name == u"Thread (pooled)" || name == u"QQmlThread" || name == u"PlainQThread"
                || (name.startsWith(u"QSG") && name.contains(u"Rend"));
        };
        QStringList named;
        for (const Thread &thread : threads) {
            if (isQtThread(thread.name) || thread.tid == ::getpid()) {
                QVERIFY2(thread.hasStack, qPrintable(seen.join(u'\n')));
                named.append(thread.name.left(3) == u"QSG" ? u"render"_s : thread.name);
            }
        }
        named.removeDuplicates();
        QCOMPARE(named.size(), 5); // the GUI thread, the pools' workers, the QThread, the loader, the render thread
    }
};

QTEST_MAIN(ThreadStacksTest)
#include "ThreadStacksTest.moc"
