#pragma once

#include "Orbanix/OrbanixLog.h"

#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <optional>

class CrashReporter;

/// The one error sink: sends a failure to the console, the alert channel and/or the crash
/// reporter. Never throws, never retries; the alert channel holds only the last error.
class Logger : public QObject
{
    Q_OBJECT

public:
    /// Where a logged error goes.
    enum class Output {
        Console,
        Alert,
        Crashlytics
    };
    Q_ENUM(Output)

    /// An error as the alert channel holds it. Its description is the wrapped error's own text.
    struct AlertError
    {
        QString localizedDescription;
        /// The wrapped error's kind and code, for tests and the crash reporter.
        QString domain;
        int code = 0;
    };

    /// @param crashReporter target of the Crashlytics output; must outlive the logger.
    explicit Logger(CrashReporter &crashReporter, QObject *parent = nullptr);

    /// Performs each output of `outputs` in order (listed twice: performed twice). `function` is
    /// the caller's signature text; no output uses it. Callable from any thread: the alert
    /// assignment is always made on this object's thread, queued when called from another.
    void log(const QString &function, const std::exception &error, const QList<Output> &outputs);

    /// The last error sent to the alert output; absent until the first.
    [[nodiscard]] const std::optional<AlertError> &alertError() const { return m_alertError; }
    /// Text of the last error sent to the alert output; empty until the first one.
    [[nodiscard]] QString alertErrorText() const { return m_alertError ? m_alertError->localizedDescription : QString(); }

Q_SIGNALS:
    /// Emitted on every assignment of the alert error, equal errors included.
    void alertErrorAssigned(const QString &description);

private:
    void assignAlert(AlertError error);

    CrashReporter &m_crashReporter;
    std::optional<AlertError> m_alertError;
};
