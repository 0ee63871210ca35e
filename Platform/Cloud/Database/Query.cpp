/*
 * Maps each Value to an IndexValue, which pairs a rank for its kind with a key that orders values
 * within that rank. Both filter equality and result order come from comparing these. Timestamps
 * become 12 bytes, strings their UTF-8, and arrays and maps compact tagged JSON, so a key compares
 * as an integer, a double or raw bytes. The builder methods check their input and return changed
 * copies of the query. matches applies every filter to a document's fields and also requires the
 * ordering field.
 */
#include "Platform/Cloud/Database/Query.h"

#include "Platform/Cloud/Database/IndexValue.h"
#include "Platform/Errors/ServiceError.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace Cloud {

namespace {

QByteArray timestampKey(Timestamp ts)
{
    // Big-endian with the sign bit flipped, so bytes compare like (seconds, nanoseconds).
    QByteArray key(12, Qt::Uninitialized);
    // XOR with 2^63 flips the sign bit, so -1 becomes 0x7FFF…FF and 0 becomes 0x8000…00, and
    // unsigned byte order follows signed order.
    const quint64 s = quint64(ts.seconds) ^ (quint64(1) << 63);
    for (int i = 0; i < 8; ++i)
        key[i] = char((s >> (56 - 8 * i)) & 0xff);
    // For nanoseconds in 0..999,999,999 the unsigned cast keeps their order, so they break ties
    // between equal seconds.
    const quint32 n = quint32(ts.nanoseconds);
    for (int i = 0; i < 4; ++i)
        key[8 + i] = char((n >> (24 - 8 * i)) & 0xff);
    return key;
}

// Uses only operator<, so a NaN on either side gives 0.
int sign(auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Exact comparison of a 64-bit integer with a finite or infinite double.
int compareIntDouble(qint64 i, double d)
{
    // 2^63 is exact as a double, so d ≥ 2^63 (including +inf) exceeds every qint64, and d < -2^63
    // (including -inf) is below every qint64.
    constexpr double twoTo63 = 9223372036854775808.0;
    if (d >= twoTo63)
        return -1;
    if (d < -twoTo63)
        return 1;
    // Inside the range, truncation and the cast are exact. Example: i=3, d=3.5 gives t=3 and a
    // fraction of 0.5, so the result is -1; i=-3, d=-3.5 gives a fraction of -0.5, so the result
    // is 1.
    const double t = std::trunc(d);
    const auto di = qint64(t);
    // Different integer parts decide alone. Example: i=-3, d=-2.5 gives di=-2, so the result is
    // -1.
    if (i != di)
        return sign(i, di);
    return sign(0.0, d - t); // same integer part: the fraction decides
}

int compareBytes(const QByteArray &a, const QByteArray &b)
{
    // memcmp compares bytes as unsigned, so UTF-8 sorts in code point order; on a shared prefix
    // the shorter array comes first ("ab" < "abc").
    const int c = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return sign(a.size(), b.size());
}

} // namespace

IndexValue IndexValue::of(const Value &value)
{
    IndexValue v;
    // The kind is kept apart from the rank because integers and doubles share NumberRank.
    v.kind = int(value.kind());
    switch (value.kind()) {
    case Value::Kind::Null: v.rank = NullRank; break;
    case Value::Kind::Bool:
        v.rank = BoolRank;
        // false is keyed 0 and true 1, so false sorts before true.
        v.key = qint64(value.toBool() ? 1 : 0);
        break;
    case Value::Kind::Integer:
        v.rank = NumberRank;
        v.key = value.toInteger();
        break;
    case Value::Kind::Double:
        if (std::isnan(value.toDouble())) {
            // NaN gets its own rank and no key, so every NaN compares equal to every other NaN and
            // apart from all numbers.
            v.rank = NaNRank;
        } else {
            v.rank = NumberRank;
            // -0.0 == 0.0 is true, so both are keyed as +0.0 and bind identically.
            v.key = value.toDouble() == 0.0 ? 0.0 : value.toDouble(); // -0.0 is 0.0
        }
        break;
    case Value::Kind::String:
        v.rank = StringRank;
        v.key = Text{value.toString().toUtf8()};
        break;
    case Value::Kind::Timestamp:
        v.rank = TimestampRank;
        v.key = Blob{timestampKey(value.toTimestamp())};
        break;
    case Value::Kind::Array:
    case Value::Kind::Map:
        v.rank = value.isArray() ? ArrayRank : MapRank;
        // These keys order by their compact JSON bytes, not element by element.
        v.key = Blob{QJsonDocument(QJsonObject{{u"v"_s, value.toTaggedJson()}}).toJson(QJsonDocument::Compact)};
        break;
    case Value::Kind::ServerTimestamp:
        throw ServiceError(u"A server timestamp cannot be used in a query."_s, u"database"_s, 3);
    }
    return v;
}

int compareIndexValues(const IndexValue &a, const IndexValue &b)
{
    // Rank decides first, so values of different kinds never reach the key comparison.
    if (a.rank != b.rank)
        return sign(a.rank, b.rank);
    const auto &x = a.key;
    const auto &y = b.key;
    if (std::holds_alternative<qint64>(x) && std::holds_alternative<qint64>(y))
        return sign(std::get<qint64>(x), std::get<qint64>(y));
    if (std::holds_alternative<double>(x) && std::holds_alternative<double>(y))
        return sign(std::get<double>(x), std::get<double>(y));
    if (std::holds_alternative<qint64>(x) && std::holds_alternative<double>(y))
        return compareIntDouble(std::get<qint64>(x), std::get<double>(y));
    // Swaps the arguments and negates the result, so compareIntDouble needs only the integer-first
    // form.
    if (std::holds_alternative<double>(x) && std::holds_alternative<qint64>(y))
        return -compareIntDouble(std::get<qint64>(y), std::get<double>(x));
    if (std::holds_alternative<IndexValue::Text>(x) && std::holds_alternative<IndexValue::Text>(y))
        return compareBytes(std::get<IndexValue::Text>(x).utf8, std::get<IndexValue::Text>(y).utf8);
    if (std::holds_alternative<IndexValue::Blob>(x) && std::holds_alternative<IndexValue::Blob>(y))
        return compareBytes(std::get<IndexValue::Blob>(x).bytes, std::get<IndexValue::Blob>(y).bytes);
    // Pairs that match none of the cases above compare equal; this covers the null and NaN ranks,
    // which set no key.
    return 0;
}

bool filterEqual(const Value &a, const Value &b)
{
    // Integer 2 and double 2.0 share a rank and would compare 0, so the kind check keeps them
    // unequal; server timestamps are rejected before IndexValue::of, which would throw.
    if (a.kind() != b.kind() || a.isServerTimestamp())
        return false;
    return compareIndexValues(IndexValue::of(a), IndexValue::of(b)) == 0;
}

int compareValues(const Value &a, const Value &b)
{
    return compareIndexValues(IndexValue::of(a), IndexValue::of(b));
}

int compareUtf8(const QString &a, const QString &b)
{
    // UTF-8 byte order can differ from QString's UTF-16 order for characters outside the Basic
    // Multilingual Plane.
    return compareBytes(a.toUtf8(), b.toUtf8());
}

Query Query::whereEqualTo(const QString &field, const Value &value) const
{
    checkFieldName(field);
    checkFieldValue(value);
    if (value.isServerTimestamp())
        throw ServiceError(u"A server timestamp cannot be used in a query."_s, u"database"_s, 3);
    // Changes a copy, so the query this is called on stays unchanged.
    Query q = *this;
    q.m_filters.append({field, value});
    return q;
}

Query Query::orderBy(const QString &field, Direction direction) const
{
    checkFieldName(field);
    // Throws for any second ordering, even one on the same field.
    if (m_ordering)
        throw ServiceError(u"A query can have only one ordering."_s, u"database"_s, 3);
    Query q = *this;
    q.m_ordering = Ordering{field, direction};
    return q;
}

Query Query::limit(int count) const
{
    // A limit of zero is accepted.
    if (count < 0)
        throw ServiceError(u"A query limit cannot be negative."_s, u"database"_s, 3);
    Query q = *this;
    q.m_limit = count;
    return q;
}

bool Query::matches(const FieldMap &fields) const
{
    for (const auto &filter : m_filters) {
        const auto it = fields.constFind(filter.field);
        // A missing field fails the filter, even a filter on null.
        if (it == fields.cend() || !filterEqual(*it, filter.value))
            return false;
    }
    if (m_ordering) {
        const auto it = fields.constFind(m_ordering->field);
        // Server timestamps cannot be ordered (IndexValue::of throws for them), so such documents
        // do not match.
        if (it == fields.cend() || it->isServerTimestamp())
            return false;
    }
    return true;
}

} // namespace Cloud
