#pragma once

#include <QObject>
#include <QVariantMap>

#include <optional>

class AnalyticsClient;

/// The screens' door to analytics: logs an event by name where it happens. Keeps no state.
class AnalyticsManager : public QObject
{
    Q_OBJECT
public:
    /// Where a share went, for the "share" event's "type".
    enum class ShareType {
        snapchat,
        tiktok,
        instagram,
        other
    };
    Q_ENUM(ShareType)

    /// `analytics` must outlive the manager.
    explicit AnalyticsManager(AnalyticsClient &analytics, QObject *parent = nullptr);

    /// Passes the event on unchanged; `parameters` absent means none.
    virtual void logEvent(const QString &name, const std::optional<QVariantMap> &parameters);
    /// The event without parameters (the screens' events other than "share").
    Q_INVOKABLE void logEvent(const QString &name) { logEvent(name, std::nullopt); }
    /// logEvent for QML: an empty map means no parameters.
    Q_INVOKABLE void logEvent(const QString &name, const QVariantMap &parameters);
    /// The "share" event with its "type".
    Q_INVOKABLE void logShare(ShareType type);
    [[nodiscard]] static QString shareTypeText(ShareType type);

private:
    AnalyticsClient &m_analytics;
};
