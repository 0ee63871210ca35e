#pragma once

#include "Platform/Cloud/RemoteConfig/RemoteConfigValue.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QString>

namespace Cloud {

enum class RemoteConfigFetchStatus {
    NoFetchYet,
    Success,
    Failure,
    Throttled
};

/// Codes of remote-configuration failures (ServiceError::code, domain "remoteconfig").
enum class RemoteConfigErrorCode {
    Unknown = 1,
    Throttled,
    InternalError
};

/// Flattens a configuration object (key to text, number or boolean) into value bytes: texts as
/// they are, numbers in their shortest form ("2", "3.9"), booleans "true"/"false", arrays and
/// objects as compact JSON; null entries are left out.
[[nodiscard]] QHash<QString, QByteArray> configurationEntries(const QJsonObject &object);

/// The remote-configuration client. Values are answered from the activated values, then the
/// defaults, then as a key without a value. configValue() may be called from any thread; the
/// other operations on the GUI thread.
class RemoteConfigClient
{
public:
    virtual ~RemoteConfigClient() = default;

    /// Replaces the defaults with those of the defaults file `name` ("Quovix-RemoteConfigDefaults")
    /// among the app's resources. False, with no defaults left, when the file is missing or
    /// unreadable.
    virtual bool setDefaultsFromFile(const QString &name) = 0;

    /// The value of `key` now.
    [[nodiscard]] virtual RemoteConfigValue configValue(const QString &key) const = 0;

    /// Fetches the current values (kept aside until activate()). Answers Success or Throttled.
    /// @throws ServiceError (domain "remoteconfig") when the fetch fails.
    virtual QCoro::Task<RemoteConfigFetchStatus> fetch() = 0;

    /// Makes the fetched values the active ones (kept across launches). Answers whether there
    /// were fetched values to activate. @throws ServiceError.
    virtual QCoro::Task<bool> activate() = 0;

    [[nodiscard]] virtual RemoteConfigFetchStatus lastFetchStatus() const = 0;
};

/// Where a fetch gets the current values: the back end's configuration template.
class RemoteConfigTemplateSource
{
public:
    virtual ~RemoteConfigTemplateSource() = default;
    /// The template: key to value, as in a defaults file. @throws ServiceError.
    virtual QCoro::Task<QJsonObject> fetchTemplate() = 0;
};

} // namespace Cloud
