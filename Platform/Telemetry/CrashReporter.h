#pragma once

#include "Platform/Telemetry/JsonLinesSink.h"

#include <QString>

/// Stand-in of the crash-reporting service: records non-fatal errors (and, where the process
/// arms it, fatal signals).
class CrashReporter
{
public:
    virtual ~CrashReporter() = default;
    /// Records one non-fatal error. @param domain the error's kind; @param code its code.
    virtual void recordError(const QString &domain, int code, const QString &description) = 0;
};

/// Writes each recorded error as one JSON line ("crash-reports.jsonl" under the data location):
/// {"kind": "nonFatal", "domain", "code", "description", "time"}. Once started, a fatal signal
/// is recorded to "<file>.pending" as it happens and sent on the next start as one line
/// {"kind": "fatal", "signal": "SIGSEGV", "signalNumber", "crashedAt", "backtrace": [frames],
/// "time"}, as the hosted service sends a crash on the next launch.
class JsonLinesCrashReporter : public CrashReporter
{
public:
    explicit JsonLinesCrashReporter(QString filePath);
    ~JsonLinesCrashReporter() override;
    /// The default file: <AppDataLocation>/telemetry/crash-reports.jsonl.
    [[nodiscard]] static QString defaultFilePath();
    void recordError(const QString &domain, int code, const QString &description) override;

    /// Sends the fatal crashes the previous launches recorded, then records this process's fatal
    /// signals. Each crash is sent once: the pending file is emptied once what it held is
    /// written, and kept for a later start when it cannot be, or while another copy of the app
    /// runs (that copy records its own crashes there). Whatever stands in the pending file's place
    /// that is no regular file of this user, or one too large to hold crashes, is set aside.
    /// Call once, early in the app's start; the handler is process-wide. Returns false when the
    /// pending file cannot be opened for recording.
    bool start();
    /// True when start() found a crash of a previous launch.
    [[nodiscard]] bool didCrashOnPreviousLaunch() const { return m_crashedBefore; }
    /// Where fatal signals are recorded until the next start: <file>.pending.
    [[nodiscard]] QString pendingFilePath() const;

private:
    JsonLinesSink m_sink;
    bool m_crashedBefore = false;
    int m_pendingFd = -1; // the pending file, held shared while this copy runs
};
