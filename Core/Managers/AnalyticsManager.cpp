/*
 * Forwards screen events to the analytics client, turning QML's empty parameter map into no
 * parameters and a ShareType into the text of the "share" event's type.
 */
#include "Core/Managers/AnalyticsManager.h"

#include "Platform/Telemetry/AnalyticsClient.h"

using namespace Qt::StringLiterals;

AnalyticsManager::AnalyticsManager(AnalyticsClient &analytics, QObject *parent)
    : QObject(parent)
    , m_analytics(analytics)
{}

void AnalyticsManager::logEvent(const QString &name, const std::optional<QVariantMap> &parameters)
{
    m_analytics.logEvent(name, parameters);
}

void AnalyticsManager::logEvent(const QString &name, const QVariantMap &parameters)
{
    logEvent(name, parameters.isEmpty() ? std::nullopt : std::optional(parameters));
}

QString AnalyticsManager::shareTypeText(ShareType type)
{
    switch (type) {
    case ShareType::snapchat: return u"snapchat"_s;
    case ShareType::tiktok: return u"tiktok"_s;
    case ShareType::instagram: return u"instagram"_s;
    case ShareType::other: return u"other"_s;
    }
    // Reached only by a value outside the four enumerators, which gives an empty text.
    return {};
}

void AnalyticsManager::logShare(ShareType type)
{
    // For ShareType::tiktok this logs "share" with {"type": "tiktok"}.
    logEvent(u"share"_s, std::optional(QVariantMap{{u"type"_s, shareTypeText(type)}}));
}
