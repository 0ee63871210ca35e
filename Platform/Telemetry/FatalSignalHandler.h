#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

/// Records a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) of this process to a file
/// that was opened beforehand, then lets the signal's default action end the process. The
/// handler uses only async-signal-safe calls: write(2) of fixed texts and numbers,
/// clock_gettime and backtrace_symbols_fd. It runs on an alternate stack of the faulting thread,
/// so a stack overflow is recorded too: see prepareThreads() for the threads that have one.
///
/// Each record is plain text, one field a line:
///     signal <number> <name>
///     time <seconds since the epoch>.<nanoseconds, nine digits>
///     backtrace
///     <one frame a line>
namespace FatalSignalHandler {

/// One fatal signal read back from a record file.
struct Record
{
    int signal = 0;
    /// "SIGSEGV"; empty for a number the handler did not name.
    QString signalName;
    /// When the signal arrived (UTC); invalid when the record was cut off before its time.
    QDateTime time;
    /// The frames, innermost first, as the C library printed them.
    QStringList backtrace;
};

/// Opens `recordPath` for appending (created, with its folder, if missing) and installs the
/// handler for the fatal signals, replacing any handler before it; calls prepareThreads().
/// Process-wide: a second call moves the records to the new file. Returns false when the file
/// cannot be opened (nothing is installed then).
bool install(const QString &recordPath);

/// Gives this thread, and from now on every thread as it makes its first QObject, an alternate
/// signal stack of its own, freed when the thread ends. Every QThread makes one (its event
/// dispatcher) on itself as it starts, before its own code runs: the thread pools' workers,
/// QtConcurrent's, the QML loader, the scene graph's render thread and the local cloud's worker
/// are covered from their start. Call it first thing in main(), before threads are started;
/// a later call leaves a QThread that is running already and makes no more QObjects uncovered.
/// Idempotent; the stacks do no harm before install().
void prepareThreads();

/// Gives the calling thread its alternate stack now: for a thread that is no QThread (a
/// std::thread) and may make no QObject.
void prepareThisThread();

/// The records in `text`, in order; a record cut off by the end of the process keeps what it has.
[[nodiscard]] std::vector<Record> parse(const QByteArray &text);

} // namespace FatalSignalHandler
