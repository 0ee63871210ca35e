#pragma once

#include "Platform/Cloud/Value.h"

namespace Cloud {

/// How document field names map to and from a record's keys.
enum class KeyStrategy {
    UseKeysAsIs,
    ConvertSnakeCase
};

/// "created_at" -> "createdAt". A name without an inner underscore is unchanged; leading and
/// trailing underscores are kept; doubled underscores add nothing.
[[nodiscard]] QString snakeCaseToCamelCase(const QString &name);
/// "createdAt" -> "created_at", "imageURLs" -> "image_urls". Names without capitals are unchanged.
[[nodiscard]] QString camelCaseToSnakeCase(const QString &name);

/// Turns a document's field map into the key space of a record. When two document fields map to
/// one key, one of them wins (which one is not defined).
class DocumentDecoder
{
public:
    explicit DocumentDecoder(KeyStrategy strategy = KeyStrategy::UseKeysAsIs)
        : m_strategy(strategy)
    {}
    [[nodiscard]] KeyStrategy keyStrategy() const { return m_strategy; }
    /// The fields under record keys.
    [[nodiscard]] FieldMap recordFields(const FieldMap &documentFields) const;
    /// Reads a record: `Record::fromFields(recordFields(fields))`; throws what the record throws.
    template<typename Record>
    [[nodiscard]] Record decode(const FieldMap &documentFields) const
    {
        return Record::fromFields(recordFields(documentFields));
    }

private:
    KeyStrategy m_strategy;
};

/// Turns a record's fields into a document's field map.
class DocumentEncoder
{
public:
    explicit DocumentEncoder(KeyStrategy strategy = KeyStrategy::UseKeysAsIs)
        : m_strategy(strategy)
    {}
    [[nodiscard]] KeyStrategy keyStrategy() const { return m_strategy; }
    [[nodiscard]] FieldMap documentFields(const FieldMap &recordFields) const;
    /// `documentFields(record.toFields())`.
    template<typename Record>
    [[nodiscard]] FieldMap encode(const Record &record) const
    {
        return documentFields(record.toFields());
    }

private:
    KeyStrategy m_strategy;
};

} // namespace Cloud
