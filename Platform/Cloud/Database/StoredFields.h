#pragma once

#include "Platform/Cloud/Value.h"

#include <QByteArray>

namespace Cloud {

/// The stored form of a document's fields: a compact, kind-tagged binary encoding that keeps
/// every value exactly (integers, doubles bit for bit, timestamps to the nanosecond).
[[nodiscard]] QByteArray encodeStoredFields(const FieldMap &fields);
/// Reads encodeStoredFields' output (and the older tagged-JSON form).
/// @throws ServiceError for damaged bytes, values nested deeper than maxValueDepth included.
[[nodiscard]] FieldMap decodeStoredFields(const char *bytes, qsizetype size);

} // namespace Cloud
