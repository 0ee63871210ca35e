#pragma once

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

/// Stops the run on a broken property, so libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                                        \
    do {                                                                                             \
        if (!(condition)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                            \
        }                                                                                            \
    } while (false)

/// The application object some Qt readers expect (plugins, standard paths), made once. Qt sees
/// only the program name: libFuzzer's own flags are not for it. Qt's warnings about each bad
/// input are dropped; they would only slow the run.
inline void makeFuzzApplication(char *program)
{
    static int argc = 1;
    static char *argv[] = {program, nullptr};
    static QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brivel-fuzz"));
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}
