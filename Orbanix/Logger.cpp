/*
 * Routes one caught exception to each requested output: the console under the orbanix category,
 * the stored alert and its signal, or the crash reporter. The domain and code come from
 * ServiceError when the exception is one.
 */
#include "Orbanix/Logger.h"

#include "Platform/Errors/ServiceError.h"
#include "Platform/Telemetry/CrashReporter.h"

#include <QPointer>
#include <QThread>

using namespace Qt::StringLiterals;

Logger::Logger(CrashReporter &crashReporter, QObject *parent)
    : QObject(parent)
    , m_crashReporter(crashReporter)
{}

void Logger::log(const QString &function, const std::exception &error, const QList<Output> &outputs)
{
    Q_UNUSED(function)
    const QString description = describeError(error);
    const auto *service = dynamic_cast<const ServiceError *>(&error);
    // Any other exception gets the implementation's typeid name as its domain and code 0.
    const QString domain = service ? service->domain() : QString::fromUtf8(typeid(error).name());
    const int code = service ? service->code() : 0;

    for (const Output output : outputs) {
        switch (output) {
        case Output::Console:
            qCCritical(lcOrbanix).noquote() << description;
            break;
        case Output::Alert: {
            AlertError alert{description, domain, code};
            // On the logger's own thread the alert is set at once. Elsewhere it is queued as a
            // copy, and the QPointer drops it if the logger is destroyed before the queue runs.
            if (QThread::currentThread() == thread()) {
                assignAlert(std::move(alert));
            } else {
                QMetaObject::invokeMethod(
                    this, [self = QPointer(this), alert] { if (self) self->assignAlert(alert); },
                    Qt::QueuedConnection);
            }
            break;
        }
        case Output::Crashlytics:
            m_crashReporter.recordError(domain, code, description);
            break;
        }
    }
}

void Logger::assignAlert(AlertError error)
{
    m_alertError = std::move(error);
    // The signal carries only the text; readers that need the domain or code call alertError().
    Q_EMIT alertErrorAssigned(m_alertError->localizedDescription);
}
