/*
 * Turns each analytics call into one JSON object appended through the sink; events carry their
 * name, any parameters and the current user id, if one is set.
 */
#include "Platform/Telemetry/AnalyticsClient.h"

#include <QJsonValue>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

JsonLinesAnalyticsClient::JsonLinesAnalyticsClient(QString filePath)
    : m_sink(std::move(filePath))
{}

QString JsonLinesAnalyticsClient::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/telemetry/analytics.jsonl"_s;
}

void JsonLinesAnalyticsClient::logEvent(const QString &name, const std::optional<QVariantMap> &parameters)
{
    QJsonObject record{{u"kind"_s, u"event"_s}, {u"name"_s, name}};
    if (parameters)
        record.insert(u"parameters"_s, QJsonObject::fromVariantMap(*parameters));
    if (m_userId)
        record.insert(u"userId"_s, *m_userId);
    m_sink.append(record);
}

void JsonLinesAnalyticsClient::setUserId(const std::optional<QString> &userId)
{
    m_userId = userId;
    // Only whether an id is set is written here, never the id itself; later events carry it in
    // their own records.
    m_sink.append({{u"kind"_s, u"userId"_s}, {u"set"_s, userId.has_value()}});
}
