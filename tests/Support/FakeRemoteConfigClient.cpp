/*
 * Models the fetch-then-activate cycle. fetch() stores the remote values as a pending set only on
 * Success, and activate() moves that set into the active values once. configValue() prefers active
 * values over defaults.
 */
#include "tests/Support/FakeRemoteConfigClient.h"

#include <QCoroTimer>

using namespace std::chrono_literals;

namespace Cloud {

bool FakeRemoteConfigClient::setDefaultsFromFile(const QString &name)
{
    defaultsRequested.append(name);
    const auto it = defaultsFiles.constFind(name);
    // An unknown name clears the defaults and returns false.
    m_defaults = it == defaultsFiles.cend() ? QHash<QString, QByteArray>{} : configurationEntries(*it);
    return it != defaultsFiles.cend();
}

RemoteConfigValue FakeRemoteConfigClient::configValue(const QString &key) const
{
    if (const auto it = m_active.constFind(key); it != m_active.cend())
        return {*it, RemoteConfigSource::Remote};
    if (const auto it = m_defaults.constFind(key); it != m_defaults.cend())
        return {*it, RemoteConfigSource::Default};
    return {};
}

QCoro::Task<RemoteConfigFetchStatus> FakeRemoteConfigClient::fetch()
{
    ++fetchCalls;
    const std::weak_ptr<int> alive = m_alive;
    co_await QCoro::sleepFor(0ms);
    if (alive.expired())
        throw ServiceError(QStringLiteral("The fake client went away."));
    if (fetchError) {
        // A failed fetch still records Failure as the last status, and leaves any earlier pending
        // set in place.
        m_lastFetchStatus = RemoteConfigFetchStatus::Failure;
        throw *fetchError;
    }
    m_lastFetchStatus = fetchStatus;
    if (fetchStatus == RemoteConfigFetchStatus::Success)
        m_fetched = configurationEntries(remoteValues);
    co_return RemoteConfigFetchStatus(fetchStatus);
}

QCoro::Task<bool> FakeRemoteConfigClient::activate()
{
    ++activateCalls;
    const std::weak_ptr<int> alive = m_alive;
    co_await QCoro::sleepFor(0ms);
    if (alive.expired())
        throw ServiceError(QStringLiteral("The fake client went away."));
    if (activateError)
        throw *activateError;
    // Without a successful fetch since the last activation nothing changes, so a second activate()
    // after one fetch returns false.
    if (!m_fetched)
        co_return false;
    m_active = *std::exchange(m_fetched, std::nullopt);
    co_return true;
}

} // namespace Cloud
