#pragma once

#include "Platform/Cloud/RemoteConfig/RemoteConfigClient.h"
#include "Platform/Errors/ServiceError.h"

#include <QMap>
#include <QStringList>

#include <memory>

namespace Cloud {

/// In-memory remote configuration for tests: defaults files and remote values given by the
/// test, fetch status and failures injected. Fetch and activate complete on a later turn of
/// the event loop.
class FakeRemoteConfigClient : public RemoteConfigClient
{
public:
    bool setDefaultsFromFile(const QString &name) override;
    [[nodiscard]] RemoteConfigValue configValue(const QString &key) const override;
    QCoro::Task<RemoteConfigFetchStatus> fetch() override;
    QCoro::Task<bool> activate() override;
    [[nodiscard]] RemoteConfigFetchStatus lastFetchStatus() const override { return m_lastFetchStatus; }

    /// The defaults files there are, by name.
    QMap<QString, QJsonObject> defaultsFiles;
    /// What a fetch finds.
    QJsonObject remoteValues;
    /// Status a fetch answers when it does not fail (Success, Throttled, ...).
    RemoteConfigFetchStatus fetchStatus = RemoteConfigFetchStatus::Success;
    std::optional<ServiceError> fetchError;
    std::optional<ServiceError> activateError;

    /// Sets the active values directly (as if activated on an earlier launch).
    void setActiveValues(const QJsonObject &values) { m_active = configurationEntries(values); }

    /// Names given to setDefaultsFromFile(), and the calls of fetch and activate.
    QStringList defaultsRequested;
    int fetchCalls = 0;
    int activateCalls = 0;

private:
    QHash<QString, QByteArray> m_defaults;
    QHash<QString, QByteArray> m_active;
    std::optional<QHash<QString, QByteArray>> m_fetched;
    RemoteConfigFetchStatus m_lastFetchStatus = RemoteConfigFetchStatus::NoFetchYet;

    // Calls that resume after the fake is gone fail instead of touching it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace Cloud
