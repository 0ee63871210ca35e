#pragma once

#include "Platform/Telemetry/JsonLinesSink.h"

#include <QString>
#include <QVariantMap>

#include <optional>

/// Stand-in of the analytics service: named events with parameters, and the user they belong to.
class AnalyticsClient
{
public:
    virtual ~AnalyticsClient() = default;
    /// Logs one event; `parameters` absent means none.
    virtual void logEvent(const QString &name, const std::optional<QVariantMap> &parameters) = 0;
    /// The user later events belong to; absent clears it.
    virtual void setUserId(const std::optional<QString> &userId) = 0;
};

/// Writes each event as a JSON line ("analytics.jsonl" under the data location).
class JsonLinesAnalyticsClient : public AnalyticsClient
{
public:
    explicit JsonLinesAnalyticsClient(QString filePath);
    /// <AppDataLocation>/telemetry/analytics.jsonl
    [[nodiscard]] static QString defaultFilePath();
    void logEvent(const QString &name, const std::optional<QVariantMap> &parameters) override;
    void setUserId(const std::optional<QString> &userId) override;

private:
    JsonLinesSink m_sink;
    std::optional<QString> m_userId;
};
