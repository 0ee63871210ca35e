/*
 * Converts Cloud values to and from a tagged JSON form and converts Timestamp to and from clock
 * and QDateTime time. Each value becomes an object {"t": tag, "v": payload}, with arrays and maps
 * holding tagged values in turn. Reading back checks every tag's payload and the nesting depth,
 * and throws a "database" ServiceError on anything malformed, so a bad document never yields a
 * partial value.
 */
#include "Platform/Cloud/Value.h"

#include "Platform/Errors/ServiceError.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QtNumeric>

#include <bit>
#include <chrono>

using namespace Qt::StringLiterals;

namespace Cloud {

Timestamp Timestamp::now()
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // For example, 5'250'000'000 ns gives 5 seconds and 250'000'000 nanoseconds.
    return {qint64(ns / 1'000'000'000), qint32(ns % 1'000'000'000)};
}

Timestamp Timestamp::fromDateTime(const QDateTime &time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    qint64 seconds = ms / 1000;
    qint64 rest = ms % 1000;
    // Division truncates toward zero, so before the epoch the remainder is negative. -1500 ms
    // gives -1 s and -500, which is corrected to -2 s and 500 ms (500'000'000 ns), still -1.5 s.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    return {seconds, qint32(rest * 1'000'000)};
}

QDateTime Timestamp::toDateTime() const
{
    // A document may hold any seconds; past what 64-bit milliseconds hold there is no time.
    qint64 ms = 0;
    // {2, 750'000'000} gives 2000 + 750 = 2750 ms, dropping sub-millisecond parts. An overflow in
    // either step answers an invalid QDateTime.
    if (qMulOverflow(seconds, qint64(1000), &ms) || qAddOverflow(ms, qint64(nanoseconds / 1'000'000), &ms))
        return {};
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QString Value::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Null: return u"null"_s;
    case Kind::Bool: return u"boolean"_s;
    case Kind::Integer: return u"integer"_s;
    case Kind::Double: return u"double"_s;
    case Kind::String: return u"string"_s;
    case Kind::Timestamp: return u"timestamp"_s;
    case Kind::Array: return u"array"_s;
    case Kind::Map: return u"map"_s;
    case Kind::ServerTimestamp: return u"server timestamp"_s;
    }
    // Reached only for a value outside the listed kinds.
    return u"unknown"_s;
}

namespace {

QJsonObject tagged(const QString &tag, const QJsonValue &value)
{
    return QJsonObject{{u"t"_s, tag}, {u"v"_s, value}};
}

[[noreturn]] void malformed(const QString &what)
{
    throw ServiceError(u"Malformed stored value: %1"_s.arg(what), u"database"_s);
}

qint64 parseInteger(const QJsonValue &v)
{
    // Only a JSON string holding a decimal 64-bit integer passes; a JSON number, or text such as
    // "12x", is malformed.
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok);
    if (!v.isString() || !ok)
        malformed(u"integer"_s);
    return n;
}

} // namespace

QJsonValue Value::toTaggedJson() const
{
    switch (kind()) {
    case Kind::Null: return tagged(u"n"_s, QJsonValue::Null);
    case Kind::Bool: return tagged(u"b"_s, toBool());
    // Integers travel as decimal text and come back through parseInteger.
    case Kind::Integer: return tagged(u"i"_s, QString::number(toInteger()));
    case Kind::Double:
        // Bit pattern, so NaN, infinities and -0.0 survive the round trip exactly.
        return tagged(u"d"_s, QString::number(std::bit_cast<quint64>(toDouble()), 16));
    case Kind::String: return tagged(u"s"_s, toString());
    case Kind::Timestamp: {
        const auto ts = toTimestamp();
        // Seconds are written as text like integers; nanoseconds are written as a JSON number.
        return tagged(u"ts"_s, QJsonArray{QString::number(ts.seconds), ts.nanoseconds});
    }
    case Kind::Array: {
        QJsonArray items;
        for (const auto &item : toArray())
            items.append(item.toTaggedJson());
        return tagged(u"a"_s, items);
    }
    case Kind::Map: return tagged(u"m"_s, fieldsToTaggedJson(toMap()));
    case Kind::ServerTimestamp: return tagged(u"st"_s, QJsonValue::Null);
    }
    return {};
}

namespace {

FieldMap taggedFields(const QJsonObject &json, int level);

// `level`: how many arrays and maps hold the value; checked before reading further in.
Value taggedValue(const QJsonValue &json, int level)
{
    // A missing or unknown "t" falls through to the final malformed(). For "n" and "st" the
    // payload is never read.
    if (!json.isObject())
        malformed(u"not an object"_s);
    const auto object = json.toObject();
    const QString tag = object.value(u"t"_s).toString();
    const QJsonValue v = object.value(u"v"_s);
    if (tag == u"n")
        return Value();
    if (tag == u"b") {
        if (!v.isBool())
            malformed(u"boolean"_s);
        return Value(v.toBool());
    }
    if (tag == u"i")
        return Value(parseInteger(v));
    if (tag == u"d") {
        bool ok = false;
        const quint64 bits = v.toString().toULongLong(&ok, 16);
        if (!v.isString() || !ok)
            malformed(u"double"_s);
        return Value(std::bit_cast<double>(bits));
    }
    if (tag == u"s") {
        if (!v.isString())
            malformed(u"string"_s);
        return Value(v.toString());
    }
    if (tag == u"ts") {
        const auto parts = v.toArray();
        if (parts.size() != 2 || !parts.at(1).isDouble())
            malformed(u"timestamp"_s);
        // toInteger(-1) answers -1 for a number with a fraction, so 1.5 fails the range test just
        // as 1'000'000'000 does.
        const qint64 ns = parts.at(1).toInteger(-1);
        if (ns < 0 || ns > 999'999'999)
            malformed(u"timestamp"_s);
        return Value(Timestamp{parseInteger(parts.at(0)), qint32(ns)});
    }
    if (tag == u"a" || tag == u"m") {
        // `level` counts the containers around a value. Suppose the limit were 2: a top-level
        // array is read at 0, a map among its items at 1, and an array inside that map at 2 is
        // refused.
        if (level >= maxValueDepth)
            malformed(u"nested more than %1 levels deep"_s.arg(maxValueDepth));
        if (tag == u"m") {
            if (!v.isObject())
                malformed(u"map"_s);
            return Value(taggedFields(v.toObject(), level + 1));
        }
        if (!v.isArray())
            malformed(u"array"_s);
        ValueArray items;
        for (const auto &item : v.toArray())
            items.append(taggedValue(item, level + 1));
        return Value(items);
    }
    if (tag == u"st")
        return Value(ServerTimestamp{});
    malformed(u"unknown tag"_s);
}

FieldMap taggedFields(const QJsonObject &json, int level)
{
    FieldMap fields;
    // Each field is read at the level of the map that holds it; keys are kept as they are.
    for (auto it = json.begin(); it != json.end(); ++it)
        fields.insert(it.key(), taggedValue(it.value(), level));
    return fields;
}

} // namespace

Value Value::fromTaggedJson(const QJsonValue &json)
{
    // Decoding starts at level 0, so the depth limit counts from this value.
    return taggedValue(json, 0);
}

QJsonObject fieldsToTaggedJson(const FieldMap &fields)
{
    QJsonObject object;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        object.insert(it.key(), it.value().toTaggedJson());
    return object;
}

FieldMap fieldsFromTaggedJson(const QJsonObject &json)
{
    return taggedFields(json, 0);
}

} // namespace Cloud

QDebug operator<<(QDebug debug, const Cloud::Value &value)
{
    QDebugStateSaver saver(debug);
    // Prints the tagged form, so a double shows as its hexadecimal bit pattern.
    debug.nospace() << "Value(" << value.toTaggedJson() << ')';
    return debug;
}
