#pragma once

#include "Platform/Cloud/Database/SqliteConnection.h"
#include "Platform/Cloud/Value.h"

#include <QString>

#include <optional>

namespace Cloud::detail {

// The storage and index of LocalDatabase: a document is one row of `documents` (collection, id,
// stored form); each of its top-level fields is one row of `field_index`; `index_check` says
// whether the index is known to match. Every function runs on the connection it is given, inside
// the caller's transaction.

/// Makes `c` the database's writer, whose writes leave the index known to match (its triggers
/// off), and creates the tables if they are missing. Unless only such writers have written since
/// the index was last found to match, with the schema unchanged, checks that the index holds
/// exactly one row per top-level field of each document, with that field's value (see
/// indexMismatch), and writes it again from the documents when not. Run inside a write
/// transaction. @throws ServiceError
void openStore(SqliteConnection &c);

/// `fields` with every server timestamp, at any depth, replaced by `replacement`.
[[nodiscard]] FieldMap resolvedFields(const FieldMap &fields, const Value &replacement);

/// The stored fields of one document; absent when there is none. @throws ServiceError when its
/// bytes cannot be read.
[[nodiscard]] std::optional<FieldMap> readStored(SqliteConnection &c, const QString &collection, const QString &id);

/// What a write replaces: nothing, or a stored document with its fields (absent when its bytes
/// are damaged: no listener ever showed it, so the write may still replace it).
struct Replaced
{
    bool exists = false;
    std::optional<FieldMap> fields;
};

/// The document a write would replace, damaged or not.
[[nodiscard]] Replaced readReplaced(SqliteConnection &c, const QString &collection, const QString &id);

/// Deletes one document and its index rows.
void removeStored(SqliteConnection &c, const QString &collection, const QString &id);

/// Replaces one document whole, index rows included.
void store(SqliteConnection &c, const QString &collection, const QString &id, const FieldMap &fields);

} // namespace Cloud::detail
