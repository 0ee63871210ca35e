#include "Platform/Telemetry/FatalSignalHandler.h"

#include "Platform/Files/OwnFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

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
// Room for the handler when the thread's own stack is used up.
alignas(16) char alternateStack[64 * 1024];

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

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action
    {};
    action.sa_sigaction = handleFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const FatalSignal &fatal : fatalSignals)
        ::sigaction(fatal.number, &action, nullptr);
    return true;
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
