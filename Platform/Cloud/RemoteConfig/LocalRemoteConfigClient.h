#pragma once

#include "Platform/Cloud/RemoteConfig/RemoteConfigClient.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QObject>

#include <chrono>

namespace Cloud {

/// The local cloud's remote configuration: defaults from JSON files among the app's resources
/// ("<defaults folder>/<name>.json"), fetches from a template source, and the activated (and
/// fetched, not yet activated) values kept under a state folder across launches.
class LocalRemoteConfigClient : public QObject, public RemoteConfigClient
{
    Q_OBJECT
public:
    /// @param stateFolder where the values are kept (created when missing); read here. A values
    /// file that is no regular file of this user, or too large, is set aside and counts as none.
    /// @param source the template fetched from; must outlive the client.
    /// @param defaultsFolder where defaults files are looked up.
    LocalRemoteConfigClient(QString stateFolder, RemoteConfigTemplateSource &source,
                            QString defaultsFolder = QStringLiteral(":/RemoteConfig"), QObject *parent = nullptr);

    /// A fetch within this interval of the last successful one is throttled. 0 (the default
    /// here: an operator's edit applies at the next launch) never throttles.
    void setMinimumFetchInterval(std::chrono::seconds interval) { m_minimumFetchInterval = interval; }

    bool setDefaultsFromFile(const QString &name) override;
    /// Replaces the defaults with the entries of `defaults`.
    void setDefaults(const QJsonObject &defaults);
    [[nodiscard]] RemoteConfigValue configValue(const QString &key) const override;
    QCoro::Task<RemoteConfigFetchStatus> fetch() override;
    QCoro::Task<bool> activate() override;
    [[nodiscard]] RemoteConfigFetchStatus lastFetchStatus() const override { return m_lastFetchStatus; }

private:
    QString m_stateFolder;
    RemoteConfigTemplateSource &m_source;
    QString m_defaultsFolder;
    std::chrono::seconds m_minimumFetchInterval{0};

    mutable QMutex m_mutex; // guards the three value maps
    QHash<QString, QByteArray> m_defaults;
    QHash<QString, QByteArray> m_active;
    std::optional<QHash<QString, QByteArray>> m_fetched; // fetched, not yet activated

    RemoteConfigFetchStatus m_lastFetchStatus = RemoteConfigFetchStatus::NoFetchYet;
    QDateTime m_lastSuccessfulFetch;
};

/// A template source reading a JSON file (an object of key to value). A missing or malformed
/// file fails the fetch; so does one that is no regular file of this user, or larger than
/// maximumBytes, which is set aside.
class FileRemoteConfigTemplate : public RemoteConfigTemplateSource
{
public:
    /// The largest template read: what an operator writes by hand is a few dozen keys.
    static constexpr qint64 maximumBytes = 1 << 20;

    explicit FileRemoteConfigTemplate(QString filePath)
        : m_filePath(std::move(filePath))
    {}
    QCoro::Task<QJsonObject> fetchTemplate() override;
    /// Reads the file now, on the calling thread. @throws ServiceError.
    [[nodiscard]] static QJsonObject readTemplate(const QString &filePath);

private:
    QString m_filePath;
};

} // namespace Cloud
