#pragma once

#include "Platform/Cloud/Value.h"
#include "Platform/Errors/ServiceError.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <string_view>

/// A record key's text of static storage as a QString, without a copy.
[[nodiscard]] inline QString keyString(std::u16string_view text)
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

/// Why a record could not be read from a document.
class RecordReadError : public ServiceError
{
public:
    enum class Failure {
        MissingKey,
        NullValue,
        WrongType,
        InvalidValue
    };

    RecordReadError(QString key, Failure failure, QString detail = {});
    /// The record key that failed ("createdAt").
    [[nodiscard]] QString key() const { return m_key; }
    [[nodiscard]] Failure failure() const { return m_failure; }

    void raise() const override { throw *this; }
    [[nodiscard]] RecordReadError *clone() const override { return new RecordReadError(*this); }

private:
    QString m_key;
    Failure m_failure;
};

/// Strict typed reads of a record's fields (keys already in the record's camelCase form).
/// Every read throws RecordReadError naming the key; no read has a default.
class RecordReader
{
public:
    explicit RecordReader(const Cloud::FieldMap &fields)
        : m_fields(fields)
    {}

    [[nodiscard]] QString string(const QString &key) const;
    [[nodiscard]] bool boolean(const QString &key) const;
    /// An integer, or a double that is exactly an integer within 64-bit range.
    [[nodiscard]] qint64 integer(const QString &key) const;
    /// The key must be present; null gives absent; otherwise a timestamp.
    [[nodiscard]] std::optional<Cloud::Timestamp> nullableTimestamp(const QString &key) const;

    // Optional keys: missing or null give absent; any other value must have the type.
    [[nodiscard]] std::optional<QString> optionalString(const QString &key) const;
    [[nodiscard]] std::optional<bool> optionalBoolean(const QString &key) const;
    [[nodiscard]] std::optional<QStringList> optionalStrings(const QString &key) const;
    /// Every element must be a string that parses as a URL; one that does not fails the record.
    [[nodiscard]] std::optional<QList<QUrl>> optionalUrls(const QString &key) const;

    /// A required string that must equal one of `texts` exactly; answers its index.
    [[nodiscard]] int oneOf(const QString &key, const QStringList &texts) const;

private:
    [[nodiscard]] const Cloud::Value &required(const QString &key) const;
    [[nodiscard]] const Cloud::Value *optional(const QString &key) const;
    const Cloud::FieldMap &m_fields;
};

namespace Cloud {
// Writing helpers shared by the records' toFields().
[[nodiscard]] Value fromOptional(const std::optional<Timestamp> &value);
[[nodiscard]] Value fromOptional(const std::optional<QString> &value);
[[nodiscard]] Value fromOptional(const std::optional<bool> &value);
[[nodiscard]] Value fromOptional(const std::optional<QStringList> &value);
[[nodiscard]] Value fromOptional(const std::optional<QList<QUrl>> &value);
} // namespace Cloud
