#include "Platform/Cloud/Database/StoredFields.h"

#include "Platform/Errors/ServiceError.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <bit>
#include <cstring>

using namespace Qt::StringLiterals;

namespace Cloud {

namespace {

// Layout: a format byte, then a map. A map or array is a varint count and its entries; a map
// entry is a string key and a value; a string is a varint byte count and UTF-8; a value is a
// tag byte and its payload. Fixed-size numbers are little-endian.
constexpr char formatVersion = '\x01';
enum Tag : char { Null, False, True, Integer, Double, String, Timestamp_, Array, Map };

class Writer
{
public:
    QByteArray bytes;

    void varint(quint64 n)
    {
        while (n >= 0x80) {
            bytes.append(char(n | 0x80));
            n >>= 7;
        }
        bytes.append(char(n));
    }
    void fixed(quint64 n, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.append(char((n >> (8 * i)) & 0xff));
    }
    void string(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        varint(quint64(utf8.size()));
        bytes.append(utf8);
    }
    void map(const FieldMap &fields)
    {
        varint(quint64(fields.size()));
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            string(it.key());
            value(it.value());
        }
    }
    void value(const Value &v)
    {
        switch (v.kind()) {
        case Value::Kind::Null: bytes.append(Null); break;
        case Value::Kind::Bool: bytes.append(v.toBool() ? True : False); break;
        case Value::Kind::Integer: bytes.append(Integer); fixed(quint64(v.toInteger()), 8); break;
        case Value::Kind::Double: bytes.append(Double); fixed(std::bit_cast<quint64>(v.toDouble()), 8); break;
        case Value::Kind::String: bytes.append(String); string(v.toString()); break;
        case Value::Kind::Timestamp:
            bytes.append(Timestamp_);
            fixed(quint64(v.toTimestamp().seconds), 8);
            fixed(quint32(v.toTimestamp().nanoseconds), 4);
            break;
        case Value::Kind::Array:
            bytes.append(Array);
            varint(quint64(v.toArray().size()));
            for (const auto &item : v.toArray())
                value(item);
            break;
        case Value::Kind::Map: bytes.append(Map); map(v.toMap()); break;
        case Value::Kind::ServerTimestamp:
            throw ServiceError(u"A server timestamp cannot be stored."_s, u"database"_s, 5);
        }
    }
};

class Reader
{
public:
    Reader(const char *data, qsizetype size) : m_p(data), m_end(data + size) {}

    [[nodiscard]] bool atEnd() const { return m_p == m_end; }
    char byte()
    {
        need(1);
        return *m_p++;
    }
    quint64 varint()
    {
        quint64 n = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const auto b = quint8(byte());
            n |= quint64(b & 0x7f) << shift;
            if (!(b & 0x80))
                return n;
        }
        damaged();
    }
    quint64 fixed(int size)
    {
        need(size);
        quint64 n = 0;
        for (int i = 0; i < size; ++i)
            n |= quint64(quint8(m_p[i])) << (8 * i);
        m_p += size;
        return n;
    }
    QString string()
    {
        const quint64 size = varint();
        need(size);
        QString s = QString::fromUtf8(m_p, qsizetype(size));
        m_p += size;
        return s;
    }
    /// A map's entries; `level` counts the arrays and maps that hold them.
    FieldMap map(int level)
    {
        const quint64 count = varint();
        FieldMap fields;
        for (quint64 i = 0; i < count; ++i) {
            QString key = string();
            fields.insert(std::move(key), value(level));
        }
        return fields;
    }
    /// A value inside `level` arrays and maps; the depth is checked before reading further in.
    Value value(int level)
    {
        switch (byte()) {
        case Null: return Value();
        case False: return Value(false);
        case True: return Value(true);
        case Integer: return Value(qint64(fixed(8)));
        case Double: return Value(std::bit_cast<double>(fixed(8)));
        case String: return Value(string());
        case Timestamp_: {
            const auto seconds = qint64(fixed(8));
            const auto nanoseconds = qint32(fixed(4));
            if (nanoseconds < 0 || nanoseconds > 999'999'999)
                damaged();
            return Value(Timestamp{seconds, nanoseconds});
        }
        case Array: {
            if (level >= maxValueDepth)
                damaged();
            const quint64 count = varint();
            need(count); // every item takes at least one byte
            ValueArray items;
            items.reserve(qsizetype(count));
            for (quint64 i = 0; i < count; ++i)
                items.append(value(level + 1));
            return Value(std::move(items));
        }
        case Map:
            if (level >= maxValueDepth)
                damaged();
            return Value(map(level + 1));
        default: damaged();
        }
    }

private:
    void need(quint64 size) const
    {
        if (quint64(m_end - m_p) < size)
            damaged();
    }
    [[noreturn]] static void damaged() { throw ServiceError(u"A stored document is damaged."_s, u"database"_s, 5); }

    const char *m_p;
    const char *m_end;
};

/// True when a server-timestamp sentinel is somewhere in `value`: a placeholder of a write, never
/// a stored value (the binary form has no tag for it). The reader has bounded the depth.
bool holdsServerTimestamp(const Value &value)
{
    if (value.isServerTimestamp())
        return true;
    if (value.isArray())
        return std::any_of(value.toArray().cbegin(), value.toArray().cend(),
                           [](const Value &item) { return holdsServerTimestamp(item); });
    if (value.isMap())
        return std::any_of(value.toMap().cbegin(), value.toMap().cend(),
                           [](const Value &item) { return holdsServerTimestamp(item); });
    return false;
}

} // namespace

QByteArray encodeStoredFields(const FieldMap &fields)
{
    Writer w;
    w.bytes.reserve(256);
    w.bytes.append(formatVersion);
    w.map(fields);
    return w.bytes;
}

FieldMap decodeStoredFields(const char *bytes, qsizetype size)
{
    if (size > 0 && bytes[0] == '{') {
        // The tagged-JSON form of early builds.
        QJsonParseError error{};
        const auto json = QJsonDocument::fromJson(QByteArray::fromRawData(bytes, size), &error);
        if (error.error != QJsonParseError::NoError || !json.isObject())
            throw ServiceError(u"A stored document is damaged."_s, u"database"_s, 5);
        FieldMap fields = fieldsFromTaggedJson(json.object());
        if (holdsServerTimestamp(Value(fields)))
            throw ServiceError(u"A stored document is damaged."_s, u"database"_s, 5);
        return fields;
    }
    Reader r(bytes, size);
    if (r.atEnd() || r.byte() != formatVersion)
        throw ServiceError(u"A stored document is damaged."_s, u"database"_s, 5);
    FieldMap fields = r.map(0);
    if (!r.atEnd())
        throw ServiceError(u"A stored document is damaged."_s, u"database"_s, 5);
    return fields;
}

} // namespace Cloud
