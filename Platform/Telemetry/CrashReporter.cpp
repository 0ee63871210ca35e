#include "Platform/Telemetry/CrashReporter.h"

#include "Platform/Telemetry/FatalSignalHandler.h"

#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

JsonLinesCrashReporter::JsonLinesCrashReporter(QString filePath)
    : m_sink(std::move(filePath))
{}

QString JsonLinesCrashReporter::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/telemetry/crash-reports.jsonl"_s;
}

void JsonLinesCrashReporter::recordError(const QString &domain, int code, const QString &description)
{
    m_sink.append({{u"kind"_s, u"nonFatal"_s}, {u"domain"_s, domain}, {u"code"_s, code}, {u"description"_s, description}});
}

QString JsonLinesCrashReporter::pendingFilePath() const
{
    return m_sink.filePath() + u".pending"_s;
}

bool JsonLinesCrashReporter::start()
{
    QFile pending(pendingFilePath());
    if (pending.open(QIODevice::ReadOnly)) {
        const std::vector<FatalSignalHandler::Record> records = FatalSignalHandler::parse(pending.readAll());
        pending.close();
        bool sent = true;
        for (const FatalSignalHandler::Record &record : records) {
            QJsonObject line{{u"kind"_s, u"fatal"_s}, {u"signal"_s, record.signalName}, {u"signalNumber"_s, record.signal}, {u"backtrace"_s, QJsonArray::fromStringList(record.backtrace)}};
            if (record.time.isValid())
                line.insert(u"crashedAt"_s, record.time.toString(Qt::ISODateWithMs));
            sent = m_sink.append(std::move(line)) && sent;
        }
        m_crashedBefore = !records.empty();
        if (sent)
            pending.remove();
    }
    return FatalSignalHandler::install(pendingFilePath());
}
