#pragma once

#include "Platform/Telemetry/JsonLinesSink.h"

#include <QString>

/// Stand-in of the crash-reporting service: records non-fatal errors.
class CrashReporter
{
public:
    virtual ~CrashReporter() = default;
    /// Records one non-fatal error. @param domain the error's kind; @param code its code.
    virtual void recordError(const QString &domain, int code, const QString &description) = 0;
};

/// Writes each recorded error as one JSON line ("crash-reports.jsonl" under the data location).
class JsonLinesCrashReporter : public CrashReporter
{
public:
    explicit JsonLinesCrashReporter(QString filePath);
    /// The default file: <AppDataLocation>/telemetry/crash-reports.jsonl.
    [[nodiscard]] static QString defaultFilePath();
    void recordError(const QString &domain, int code, const QString &description) override;

private:
    JsonLinesSink m_sink;
};
