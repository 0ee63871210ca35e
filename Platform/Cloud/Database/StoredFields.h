#pragma once

#include "Platform/Cloud/Database/IndexValue.h"
#include "Platform/Cloud/Value.h"

#include <QByteArray>

#include <vector>

namespace Cloud {

/// The stored form of a document's fields: a compact, kind-tagged binary encoding that keeps
/// every value exactly (integers, doubles bit for bit, timestamps to the nanosecond).
[[nodiscard]] QByteArray encodeStoredFields(const FieldMap &fields);
/// Reads encodeStoredFields' output (and the older tagged-JSON form).
/// @throws ServiceError for damaged bytes, values nested deeper than maxValueDepth included.
[[nodiscard]] FieldMap decodeStoredFields(const char *bytes, qsizetype size);

/// One top-level field as the index keeps it: its name in UTF-8 and its index value.
struct IndexedField
{
    QByteArray field;
    IndexValue value;
};
/// The top-level fields of a stored form into `out` (emptied first), exactly as
/// decodeStoredFields and then IndexValue::of of each value would give them, without building
/// the fields where it can: names and texts of plain ASCII may point into `bytes`, so `out` is
/// valid only while they live. @throws ServiceError where decodeStoredFields does.
void indexedFields(const char *bytes, qsizetype size, std::vector<IndexedField> &out);

} // namespace Cloud
