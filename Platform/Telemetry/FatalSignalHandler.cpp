#include "Platform/Telemetry/FatalSignalHandler.h"

#include "Platform/Files/OwnFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// QtCore's table of hooks for tools (qhooks_p.h), exported and versioned: the QObject
// constructor calls the function at AddQObject, on the thread that makes the object.
extern quintptr qtHookData[];

namespace {

struct FatalSignal
{
    int number;
    const char *name;
};

constexpr FatalSignal fatalSignals[] = {
    {SIGSEGV, "SIGSEGV"},
    {SIGBUS, "SIGBUS"},
    {SIGILL, "SIGILL"},
    {SIGFPE, "SIGFPE"},
    {SIGABRT, "SIGABRT"},
};

constexpr int maximumFrames = 128;

std::atomic<int> recordFd{-1};
// The thread writing a record; 0 while none is.
std::atomic<long> recordingThread{0};

/// Room for the handler on one thread when the thread's own stack is used up: mapped on the
/// thread's first need, with an inaccessible page below it, and given back when the thread ends.
class AlternateStack
{
public:
    AlternateStack()
    {
        const std::size_t page = guardSize();
        const long wanted = std::max(64L * 1024, ::sysconf(_SC_SIGSTKSZ));
        const std::size_t size = (std::size_t(wanted) + page - 1) / page * page;
        stack_t current{};
        // One already there, as large, is kept (a sanitiser's or a test runner's).
        if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_size >= size)
            return;
        void *mapped = ::mmap(nullptr, size + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (mapped == MAP_FAILED)
            return;
        ::mprotect(mapped, page, PROT_NONE);
        stack_t stack{};
        stack.ss_sp = static_cast<char *>(mapped) + page;
        stack.ss_size = size;
        if (::sigaltstack(&stack, nullptr) != 0) {
            ::munmap(mapped, size + page);
            return;
        }
        m_mapping = mapped;
        m_mappingSize = size + page;
    }
    ~AlternateStack()
    {
        if (!m_mapping)
            return;
        // Unless another owner's stack has taken its place since.
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == static_cast<char *>(m_mapping) + guardSize()) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
        ::munmap(m_mapping, m_mappingSize);
    }
    AlternateStack(const AlternateStack &) = delete;
    AlternateStack &operator=(const AlternateStack &) = delete;

private:
    static std::size_t guardSize() { return std::size_t(::sysconf(_SC_PAGESIZE)); }

    void *m_mapping = nullptr;
    std::size_t m_mappingSize = 0;
};

// Whether this thread has been given its stack: read on every QObject made, so a plain flag.
thread_local bool threadPrepared = false;

void prepareCurrentThread()
{
    if (threadPrepared)
        return;
    threadPrepared = true;
    thread_local AlternateStack stack;
}

// The hook's slot in qtHookData and its layout version (QHooks::AddQObject, HookDataVersion,
// HookDataSize).
constexpr int hookDataVersionIndex = 0;
constexpr int hookDataSizeIndex = 1;
constexpr int addQObjectIndex = 3;
using AddQObjectHook = void (*)(QObject *);
AddQObjectHook previousAddQObjectHook = nullptr;

// Every QThread makes its event dispatcher, a QObject, on itself as it starts, before its
// started() and run(); any other thread that makes a QObject is prepared then too.
void onQObjectMade(QObject *object)
{
    prepareCurrentThread();
    if (previousAddQObjectHook)
        previousAddQObjectHook(object);
}

void writeText(int fd, const char *text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= std::size_t(written);
    }
}

/// `value` in decimal, at least `digits` digits long.
void writeNumber(int fd, unsigned long long value, int digits = 1)
{
    char buffer[24];
    char *end = buffer + sizeof buffer;
    char *at = end;
    *--at = '\0';
    do {
        *--at = char('0' + value % 10);
        value /= 10;
        --digits;
    } while (value > 0 || digits > 0);
    writeText(fd, at);
}

const char *nameOf(int number)
{
    for (const FatalSignal &candidate : fatalSignals) {
        if (candidate.number == number)
            return candidate.name;
    }
    return "";
}

void restoreDefaults()
{
    for (const FatalSignal &fatal : fatalSignals)
        std::signal(fatal.number, SIG_DFL);
}

void handleFatalSignal(int number, siginfo_t *, void *)
{
    const long self = ::syscall(SYS_gettid);
    long none = 0;
    if (!recordingThread.compare_exchange_strong(none, self)) {
        if (none == self) {
            // A fault while recording: end at once.
            restoreDefaults();
            ::raise(number);
            return;
        }
        // Another thread is writing its record and ends the process when done.
        for (;;)
            ::pause();
    }
    const int fd = recordFd.load();
    if (fd >= 0) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        writeText(fd, "signal ");
        writeNumber(fd, unsigned(number));
        writeText(fd, " ");
        writeText(fd, nameOf(number));
        writeText(fd, "\ntime ");
        writeNumber(fd, (unsigned long long)now.tv_sec);
        writeText(fd, ".");
        writeNumber(fd, (unsigned long long)now.tv_nsec, 9);
        writeText(fd, "\nbacktrace\n");
        void *frames[maximumFrames];
        const int count = ::backtrace(frames, maximumFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::fsync(fd);
    }
    // The default action ends the process once this handler returns (a fault re-runs its
    // instruction; the raised signal is delivered as the handler unblocks it).
    restoreDefaults();
    ::raise(number);
}

} // namespace

bool FatalSignalHandler::install(const QString &recordPath)
{
    QDir().mkpath(QFileInfo(recordPath).absolutePath());
    // Owner-only, a regular file of this user: never a link's target nor a device.
    const int fd = OwnFile(recordPath).openForAppend();
    if (fd < 0)
        return false;
    const int previous = recordFd.exchange(fd);
    if (previous >= 0)
        ::close(previous);

    // backtrace() loads the unwinder on its first call, which must not happen in the handler.
    void *frame[1];
    (void)::backtrace(frame, 1);

    prepareThreads();

    struct sigaction action
    {};
    action.sa_sigaction = handleFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const FatalSignal &fatal : fatalSignals)
        ::sigaction(fatal.number, &action, nullptr);
    return true;
}

void FatalSignalHandler::prepareThreads()
{
    prepareCurrentThread();
    static const bool hooked = [] {
        if (qtHookData[hookDataVersionIndex] < 1 || qtHookData[hookDataSizeIndex] <= quintptr(addQObjectIndex))
            return false;
        previousAddQObjectHook = reinterpret_cast<AddQObjectHook>(qtHookData[addQObjectIndex]);
        qtHookData[addQObjectIndex] = reinterpret_cast<quintptr>(&onQObjectMade);
        return true;
    }();
    Q_UNUSED(hooked)
}

void FatalSignalHandler::prepareThisThread()
{
    prepareCurrentThread();
}

std::vector<FatalSignalHandler::Record> FatalSignalHandler::parse(const QByteArray &text)
{
    std::vector<Record> records;
    bool inBacktrace = false;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("signal ")) {
            const QList<QByteArray> parts = line.split(' ');
            Record record;
            record.signal = parts.value(1).toInt();
            record.signalName = QString::fromLatin1(parts.value(2));
            records.push_back(std::move(record));
            inBacktrace = false;
        } else if (records.empty()) {
            continue;
        } else if (inBacktrace) {
            if (!line.isEmpty())
                records.back().backtrace.append(QString::fromLocal8Bit(line));
        } else if (line.startsWith("time ")) {
            const QList<QByteArray> parts = line.mid(5).split('.');
            bool secondsRead = false;
            const qint64 seconds = parts.value(0).toLongLong(&secondsRead);
            const qint64 nanoseconds = parts.value(1).toLongLong();
            if (secondsRead)
                records.back().time = QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1000000, Qt::UTC);
        } else if (line == "backtrace") {
            inBacktrace = true;
        }
    }
    return records;
}
