#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Cloud {

/// Where a configuration value comes from.
enum class RemoteConfigSource {
    Remote,
    Default,
    Static
};

/// `value` cut toward zero to an integer, saturating at the 64-bit limits; NaN gives 0.
[[nodiscard]] qint64 saturatingInteger(double value);

/// One remote-configuration value, kept as the bytes of its text. A key without a value
/// (source Static) has no bytes: its text is empty and its number 0.
class RemoteConfigValue
{
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(QByteArray data, RemoteConfigSource source)
        : m_data(std::move(data))
        , m_source(source)
    {}

    /// The text form; absent when the bytes are not valid UTF-8.
    [[nodiscard]] std::optional<QString> stringValue() const;
    /// The text read as a decimal number; 0 when it is not one. May be NaN or infinite
    /// ("nan", "inf"): use integerValue() for a count.
    [[nodiscard]] double numberValue() const;
    /// saturatingInteger(numberValue()).
    [[nodiscard]] qint64 integerValue() const { return saturatingInteger(numberValue()); }
    /// True for "1", "true", "t", "yes", "y", "on" (any case).
    [[nodiscard]] bool boolValue() const;
    [[nodiscard]] const QByteArray &dataValue() const { return m_data; }
    [[nodiscard]] RemoteConfigSource source() const { return m_source; }

    friend bool operator==(const RemoteConfigValue &, const RemoteConfigValue &) = default;

private:
    QByteArray m_data;
    RemoteConfigSource m_source = RemoteConfigSource::Static;
};

} // namespace Cloud
