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
enum Tag : char {
    Null,
    False,
    True,
    Integer,
    Double,
    String,
    Timestamp_,
    Array,
    Map
};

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
        case Value::Kind::Integer:
            bytes.append(Integer);
            fixed(quint64(v.toInteger()), 8);
            break;
        case Value::Kind::Double:
            bytes.append(Double);
            fixed(std::bit_cast<quint64>(v.toDouble()), 8);
            break;
        case Value::Kind::String:
            bytes.append(String);
            string(v.toString());
            break;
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
        case Value::Kind::Map:
            bytes.append(Map);
            map(v.toMap());
            break;
        case Value::Kind::ServerTimestamp:
            throw ServiceError(u"A server timestamp cannot be stored."_s, u"database"_s, 5);
        }
    }
};

class Reader
{
public:
    Reader(const char *data, qsizetype size)
        : m_p(data)
        , m_end(data + size)
    {}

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
        const QByteArray bytes = rawString();
        return QString::fromUtf8(bytes.constData(), bytes.size());
    }
    /// A string's UTF-8 bytes as stored, pointing into the data read.
    QByteArray rawString()
    {
        const quint64 size = varint();
        need(size);
        const char *start = m_p;
        m_p += size;
        return QByteArray::fromRawData(start, qsizetype(size));
    }
    /// Steps back over the byte just read.
    void unread() { --m_p; }
    /// Where the reader is, for reading from there again.
    [[nodiscard]] const char *position() const { return m_p; }
    void seek(const char *position) { m_p = position; }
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

namespace {

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return quint8(c) < 0x80; });
}

/// Plain printable ASCII, none of it escaped in JSON.
bool isPlainJsonText(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return quint8(c) >= 0x20 && quint8(c) < 0x80 && c != '"' && c != '\\'; });
}

/// Appends the value at the reader as Value::toTaggedJson in compact JSON text would give it,
/// with QJsonObject's order of names; false (the output then unusable) where that needs more
/// than plain text: a name or text that JSON escapes or that is not ASCII, names out of order,
/// a value that cannot be read as it stands.
bool appendTaggedJson(Reader &r, int level, QByteArray &out)
{
    const auto tagged = [&out](const char *tag) {
        out.append("{\"t\":\"").append(tag).append("\",\"v\":");
    };
    switch (r.byte()) {
    case Null:
        tagged("n");
        out.append("null");
        break;
    case False:
        tagged("b");
        out.append("false");
        break;
    case True:
        tagged("b");
        out.append("true");
        break;
    case Integer:
        tagged("i");
        out.append('"').append(QByteArray::number(qint64(r.fixed(8)))).append('"');
        break;
    case Double:
        tagged("d");
        out.append('"').append(QByteArray::number(r.fixed(8), 16)).append('"');
        break;
    case String: {
        const QByteArray text = r.rawString();
        if (!isPlainJsonText(text))
            return false;
        tagged("s");
        out.append('"').append(text).append('"');
        break;
    }
    case Timestamp_: {
        const auto seconds = qint64(r.fixed(8));
        const auto nanoseconds = qint32(r.fixed(4));
        if (nanoseconds < 0 || nanoseconds > 999'999'999)
            return false;
        tagged("ts");
        out.append("[\"").append(QByteArray::number(seconds)).append("\",").append(QByteArray::number(nanoseconds)).append(']');
        break;
    }
    case Array: {
        if (level >= maxValueDepth)
            return false;
        tagged("a");
        out.append('[');
        const quint64 count = r.varint();
        for (quint64 i = 0; i < count; ++i) {
            if (i > 0)
                out.append(',');
            if (!appendTaggedJson(r, level + 1, out))
                return false;
        }
        out.append(']');
        break;
    }
    case Map: {
        if (level >= maxValueDepth)
            return false;
        tagged("m");
        out.append('{');
        const quint64 count = r.varint();
        QByteArray previous;
        for (quint64 i = 0; i < count; ++i) {
            QByteArray key = r.rawString();
            if (!isPlainJsonText(key) || (i > 0 && !(previous < key)))
                return false;
            if (i > 0)
                out.append(',');
            out.append('"').append(key).append("\":");
            if (!appendTaggedJson(r, level + 1, out))
                return false;
            previous = key;
        }
        out.append('}');
        break;
    }
    default: return false;
    }
    out.append('}');
    return true;
}

/// The index value of the array or map at the reader, as IndexValue::of gives it.
IndexValue containerIndexValue(Reader &r, int tag)
{
    const char *start = r.position();
    QByteArray json("{\"v\":");
    json.reserve(256);
    if (appendTaggedJson(r, 0, json)) {
        json.append('}');
        IndexValue value;
        value.rank = tag == Array ? IndexValue::ArrayRank : IndexValue::MapRank;
        value.kind = int(tag == Array ? Value::Kind::Array : Value::Kind::Map);
        value.key = IndexValue::Blob{std::move(json)};
        return value;
    }
    r.seek(start);
    return IndexValue::of(r.value(0));
}

/// The fields of a stored form read in one pass; false where the slow path must decide: a name
/// that is not plain ASCII, or names out of the writer's strictly ascending order (a repeated
/// name keeps its last value when decoded).
bool readIndexedFields(const char *bytes, qsizetype size, std::vector<IndexedField> &out)
{
    Reader r(bytes, size);
    if (r.atEnd() || r.byte() != formatVersion)
        throw ServiceError(u"A stored document is damaged."_s, u"database"_s, 5);
    const quint64 count = r.varint();
    for (quint64 i = 0; i < count; ++i) {
        QByteArray field = r.rawString();
        if (!isAscii(field) || (!out.empty() && !(out.back().field < field)))
            return false;
        IndexValue value;
        const char tag = r.byte();
        if (tag == String) {
            // Plain ASCII reads back as the same bytes; other text goes through QString as decoded.
            QByteArray text = r.rawString();
            value.rank = IndexValue::StringRank;
            value.kind = int(Value::Kind::String);
            value.key = IndexValue::Text{isAscii(text) ? text : QString::fromUtf8(text).toUtf8()};
        } else {
            r.unread();
            value = tag == Array || tag == Map ? containerIndexValue(r, tag) : IndexValue::of(r.value(0));
        }
        out.push_back({std::move(field), std::move(value)});
    }
    if (!r.atEnd())
        throw ServiceError(u"A stored document is damaged."_s, u"database"_s, 5);
    return true;
}

} // namespace

void indexedFields(const char *bytes, qsizetype size, std::vector<IndexedField> &out)
{
    out.clear();
    if (size > 0 && bytes[0] == formatVersion && readIndexedFields(bytes, size, out))
        return;
    out.clear();
    const FieldMap fields = decodeStoredFields(bytes, size);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        out.push_back({it.key().toUtf8(), IndexValue::of(it.value())});
}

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
