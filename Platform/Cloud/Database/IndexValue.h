#pragma once

#include "Platform/Cloud/Value.h"

#include <QByteArray>

#include <variant>

namespace Cloud {

/// How a field value is kept in the query index: a rank that groups kinds in query order, the
/// exact kind, and a key that SQLite compares the way queries order (numbers numerically, text
/// and blobs by bytes). Used by the SQL side and by in-memory matching alike, so both agree.
struct IndexValue
{
    enum Rank {
        NullRank = 0,
        BoolRank = 1,
        NaNRank = 2,
        NumberRank = 3,
        TimestampRank = 4,
        StringRank = 5,
        ArrayRank = 7,
        MapRank = 8
    };

    struct Text
    {
        QByteArray utf8;
    };
    struct Blob
    {
        QByteArray bytes;
    };

    int rank = NullRank;
    int kind = 0;
    std::variant<qint64, double, Text, Blob> key = qint64(0);

    /// @throws ServiceError for a server-timestamp sentinel (it has no stored value).
    [[nodiscard]] static IndexValue of(const Value &value);
};

/// Orders two index values as the SQL index does.
[[nodiscard]] int compareIndexValues(const IndexValue &a, const IndexValue &b);

} // namespace Cloud
