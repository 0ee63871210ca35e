#pragma once

#include "Platform/Bundle/Bundle.h"
#include "Platform/Cloud/RemoteConfig/RemoteConfigClient.h"

#include <QObject>

/// The app's remotely tunable settings. Loads the flavour's defaults file and starts one fetch
/// and activation at construction; readers ask the client for their key when they need it.
class RemoteConfigService : public QObject
{
    Q_OBJECT
public:
    /// The keys the app reads.
    enum class Key {
        ModelFlavor,
        RequestTrainingPerWeek,
        RequestGenerationPerWeek,
        AlbumMinimumImages,
        VersionNumberInReview
    };
    /// The key's name in the defaults file and the template ("model_flavor", ...).
    [[nodiscard]] static QString keyName(Key key);

    /// Sets the client's defaults from "<appName>-RemoteConfigDefaults" and starts the fetch
    /// without waiting for it. `remoteConfig` must outlive the service.
    explicit RemoteConfigService(Cloud::RemoteConfigClient &remoteConfig, const Bundle &bundle = Bundle::main(),
                                 QObject *parent = nullptr);

    /// The client, through which readers get their values.
    [[nodiscard]] Cloud::RemoteConfigClient &remoteConfig() const { return m_remoteConfig; }
    /// "Brivel" when the bundle identifier has the Brivel prefix, otherwise "Quovix".
    [[nodiscard]] const QString &appName() const { return m_appName; }
    /// The defaults file of a flavour's app name: "<appName>-RemoteConfigDefaults".
    [[nodiscard]] static QString defaultsFileName(const QString &appName);

    /// The text form of `key`; absent when the value has none. A key without a value gives "".
    [[nodiscard]] virtual std::optional<QString> text(const QString &key) const;
    /// The number form of `key` cut toward zero to an integer (saturating; NaN and no value give 0).
    [[nodiscard]] virtual qint64 integer(const QString &key) const;
    /// `text` and `integer` of one of the app's keys.
    [[nodiscard]] std::optional<QString> text(Key key) const { return text(keyName(key)); }
    [[nodiscard]] qint64 integer(Key key) const { return integer(keyName(key)); }

Q_SIGNALS:
    /// The start-up fetch has ended: activated, not activated, or failed (printed).
    void fetchEnded();

private:
    QCoro::Task<> fetchAndActivate();

    Cloud::RemoteConfigClient &m_remoteConfig;
    QString m_appName;
};
