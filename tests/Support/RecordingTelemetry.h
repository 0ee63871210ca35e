#pragma once

// Telemetry sinks for tests: they remember what they were told instead of writing files.

#include "Platform/Telemetry/AnalyticsClient.h"
#include "Platform/Telemetry/CrashReporter.h"

#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

/// Analytics that remembers every event name, its parameters and every user id, in order.
class RecordingAnalytics : public AnalyticsClient
{
public:
    void logEvent(const QString &name, const std::optional<QVariantMap> &parameters) override
    {
        events << name;
        eventParameters.push_back(parameters);
    }
    void setUserId(const std::optional<QString> &userId) override { userIds.push_back(userId); }

    QStringList events;
    std::vector<std::optional<QVariantMap>> eventParameters;
    std::vector<std::optional<QString>> userIds;
};

/// A crash reporter that keeps the descriptions of the errors it was given.
class RecordingCrashReporter : public CrashReporter
{
public:
    void recordError(const QString &, int, const QString &description) override { errors << description; }
    QStringList errors;
};
