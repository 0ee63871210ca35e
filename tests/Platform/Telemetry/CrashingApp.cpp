// Starts crash reporting on the file named by its first argument, prints whether the previous
// launch crashed, then ends as its second argument says: "exit", "segv" (a write through a null
// pointer), "abort", "overflow" (the stack runs out), "thread" (a fault on a std::thread),
// "pool segv" and "pool overflow" (the same on a worker of QtConcurrent's thread pool),
// "qthread overflow" (on a QThread) or "hold" (runs on until a line on its input says "segv",
// or anything else to exit).
#include "Platform/Telemetry/CrashReporter.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <memory>
#include <thread>

extern "C" {

__attribute__((noinline)) void writeThroughNull()
{
    volatile std::uintptr_t address = 0;
    *reinterpret_cast<volatile int *>(address) = 1;
}

__attribute__((noinline)) int overflowStack(int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    if (depth < 0)
        return 0;
    return overflowStack(depth + 1) + frame[0];
}

} // extern "C"

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    // The crashes are on purpose: no core files.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    JsonLinesCrashReporter reporter(QString::fromLocal8Bit(argv[1]));
    if (!reporter.start())
        return 3;
    std::printf("%s\n", reporter.didCrashOnPreviousLaunch() ? "crashed before" : "clean before");
    std::fflush(stdout);

    const char *how = argv[2];
    char told[16] = {};
    if (std::strcmp(how, "hold") == 0 && std::fgets(told, sizeof told, stdin))
        how = std::strncmp(told, "segv", 4) == 0 ? "segv" : "exit";
    if (std::strcmp(how, "segv") == 0)
        writeThroughNull();
    else if (std::strcmp(how, "abort") == 0)
        std::abort();
    else if (std::strcmp(how, "overflow") == 0)
        return overflowStack(0);
    else if (std::strcmp(how, "thread") == 0)
        std::thread(writeThroughNull).join();
    else if (std::strcmp(how, "pool segv") == 0)
        QtConcurrent::run(writeThroughNull).waitForFinished();
    else if (std::strcmp(how, "pool overflow") == 0)
        return QtConcurrent::run(overflowStack, 0).result();
    else if (std::strcmp(how, "qthread overflow") == 0) {
        std::unique_ptr<QThread> thread(QThread::create(overflowStack, 0));
        thread->start();
        thread->wait();
    }
    return 0;
}
