#pragma once

#include "Platform/Cloud/Database/DocumentPath.h"
#include "Platform/Cloud/Value.h"

#include <QList>

#include <optional>

namespace Cloud {

/// A query on one collection: equality filters on top-level fields, at most one ordering field,
/// and a limit. Immutable; each builder call returns a new query.
///
/// - Filters are type-exact: the boolean true never matches the integer 1, 2 never matches 2.0.
///   Every filter must hold (AND).
/// - With an ordering, documents that lack the ordering field are left out; ties are broken by
///   document id in the same direction. Values of different kinds order by kind first (null,
///   boolean, NaN, numbers, timestamps, strings, arrays, maps); integers and doubles order
///   together by numeric value.
/// - Without an ordering, documents come in document-id order (by UTF-8 bytes).
class Query
{
public:
    enum class Direction {
        Ascending,
        Descending
    };

    struct Filter
    {
        QString field;
        Value value;
        friend bool operator==(const Filter &, const Filter &) = default;
    };

    struct Ordering
    {
        QString field;
        Direction direction = Direction::Ascending;
        friend bool operator==(const Ordering &, const Ordering &) = default;
    };

    /// Every document of `collection`, by document id.
    explicit Query(CollectionPath collection)
        : m_collection(std::move(collection))
    {}

    /// Adds `field` == `value`. @throws ServiceError for a bad field name, a server-timestamp value
    /// or a value that could not be stored (see checkFieldValue).
    [[nodiscard]] Query whereEqualTo(const QString &field, const Value &value) const;
    /// Orders by `field`. @throws ServiceError for a bad field name or a second ordering.
    [[nodiscard]] Query orderBy(const QString &field, Direction direction = Direction::Ascending) const;
    /// At most `count` documents. @throws ServiceError when `count` is negative.
    [[nodiscard]] Query limit(int count) const;

    [[nodiscard]] const CollectionPath &collection() const { return m_collection; }
    [[nodiscard]] const QList<Filter> &filters() const { return m_filters; }
    [[nodiscard]] const std::optional<Ordering> &ordering() const { return m_ordering; }
    [[nodiscard]] std::optional<int> limitCount() const { return m_limit; }

    /// True when a document with `fields` passes every filter (and has the ordering field).
    [[nodiscard]] bool matches(const FieldMap &fields) const;

    friend bool operator==(const Query &, const Query &) = default;

private:
    CollectionPath m_collection;
    QList<Filter> m_filters;
    std::optional<Ordering> m_ordering;
    std::optional<int> m_limit;
};

/// Equality as filters see it: same kind and same value; NaN equals NaN, -0.0 equals 0.0.
[[nodiscard]] bool filterEqual(const Value &a, const Value &b);
/// The order of query results: negative, zero or positive, as `a` sorts before, with or after `b`.
[[nodiscard]] int compareValues(const Value &a, const Value &b);
/// Document ids and strings order by their UTF-8 bytes.
[[nodiscard]] int compareUtf8(const QString &a, const QString &b);

} // namespace Cloud
