#pragma once

#include "Platform/Telemetry/JsonLinesSink.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

/// Told when the install's attribution changes.
class AttributionDelegate
{
public:
    virtual ~AttributionDelegate() = default;
    virtual void attributionChanged(const QVariantMap &attribution) = 0;
};

/// Start-up settings of the attribution service.
struct AttributionConfig
{
    QString appToken;
    /// "production" or "sandbox".
    QString environment;
    AttributionDelegate *delegate = nullptr;
};

/// Stand-in of the install-attribution service.
class AttributionClient
{
public:
    virtual ~AttributionClient() = default;
    /// Attaches key = value to everything sent afterwards.
    virtual void addGlobalPartnerParameter(const QString &key, const QString &value) = 0;
    /// Starts the service; a second start is ignored.
    virtual void start(const AttributionConfig &config) = 0;
    /// Answers the install's attribution id on the GUI thread: at once (queued) when known,
    /// otherwise once it becomes known. The answer may be absent.
    virtual void requestAdid(std::function<void(std::optional<QString>)> answer) = 0;
};

/// Local attribution: an id made once per install and kept in a file under the data location;
/// packages (session starts) written as JSON lines there. The app token is written as a digest.
class LocalAttributionClient : public QObject, public AttributionClient
{
    Q_OBJECT
public:
    /// @param folder where "attribution.json" and "attribution.jsonl" live.
    explicit LocalAttributionClient(QString folder, QObject *parent = nullptr);
    /// <AppDataLocation>/telemetry
    [[nodiscard]] static QString defaultFolder();

    void addGlobalPartnerParameter(const QString &key, const QString &value) override;
    void start(const AttributionConfig &config) override;
    void requestAdid(std::function<void(std::optional<QString>)> answer) override;

private:
    void answerPending();

    QString m_folder;
    JsonLinesSink m_sink;
    QVariantMap m_partnerParameters;
    AttributionConfig m_config;
    bool m_started = false;
    std::optional<QString> m_adid;
    std::vector<std::function<void(std::optional<QString>)>> m_pending;
};
