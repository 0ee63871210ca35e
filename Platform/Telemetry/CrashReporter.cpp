#include "Platform/Telemetry/CrashReporter.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

JsonLinesCrashReporter::JsonLinesCrashReporter(QString filePath) : m_sink(std::move(filePath)) {}

QString JsonLinesCrashReporter::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/telemetry/crash-reports.jsonl"_s;
}

void JsonLinesCrashReporter::recordError(const QString &domain, int code, const QString &description)
{
    m_sink.append({{u"kind"_s, u"nonFatal"_s}, {u"domain"_s, domain}, {u"code"_s, code},
                   {u"description"_s, description}});
}
