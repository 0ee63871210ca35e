#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <compare>
#include <variant>

namespace Cloud {

/// A database timestamp: seconds since 1970-01-01 UTC plus nanoseconds (0 ... 999,999,999).
struct Timestamp
{
    qint64 seconds = 0;
    qint32 nanoseconds = 0;

    friend bool operator==(const Timestamp &, const Timestamp &) = default;
    friend auto operator<=>(const Timestamp &, const Timestamp &) = default;

    /// The current time with the clock's full precision.
    [[nodiscard]] static Timestamp now();
    [[nodiscard]] static Timestamp fromDateTime(const QDateTime &time);
    /// Millisecond precision; nanoseconds below that are dropped. Invalid when the time does not
    /// fit in 64-bit milliseconds since 1970.
    [[nodiscard]] QDateTime toDateTime() const;
};

/// Stands in a written document for "the time the write is committed".
struct ServerTimestamp
{
    friend bool operator==(const ServerTimestamp &, const ServerTimestamp &) = default;
};

class Value;
using ValueArray = QList<Value>;
using FieldMap = QMap<QString, Value>;

/// A typed document value. Bool, integer and double are distinct kinds and never compare equal
/// to one another (true is not 1, 2 is not 2.0).
class Value
{
public:
    enum class Kind {
        Null,
        Bool,
        Integer,
        Double,
        String,
        Timestamp,
        Array,
        Map,
        ServerTimestamp
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v)
        : m_data(v)
    {}
    Value(int v)
        : m_data(qint64(v))
    {}
    Value(qint64 v)
        : m_data(v)
    {}
    Value(double v)
        : m_data(v)
    {}
    Value(const char16_t *v)
        : m_data(QStringView(v).toString())
    {}
    Value(QString v)
        : m_data(std::move(v))
    {}
    Value(Cloud::Timestamp v)
        : m_data(v)
    {}
    Value(Cloud::ServerTimestamp v)
        : m_data(v)
    {}
    Value(ValueArray v)
        : m_data(std::move(v))
    {}
    Value(FieldMap v)
        : m_data(std::move(v))
    {}
    Value(const char *) = delete; // say u"..." so the encoding is explicit

    [[nodiscard]] Kind kind() const { return Kind(m_data.index()); }
    [[nodiscard]] bool isNull() const { return kind() == Kind::Null; }
    [[nodiscard]] bool isBool() const { return kind() == Kind::Bool; }
    [[nodiscard]] bool isInteger() const { return kind() == Kind::Integer; }
    [[nodiscard]] bool isDouble() const { return kind() == Kind::Double; }
    [[nodiscard]] bool isString() const { return kind() == Kind::String; }
    [[nodiscard]] bool isTimestamp() const { return kind() == Kind::Timestamp; }
    [[nodiscard]] bool isArray() const { return kind() == Kind::Array; }
    [[nodiscard]] bool isMap() const { return kind() == Kind::Map; }
    [[nodiscard]] bool isServerTimestamp() const { return kind() == Kind::ServerTimestamp; }

    // Accessors: call only after checking the kind.
    [[nodiscard]] bool toBool() const { return std::get<bool>(m_data); }
    [[nodiscard]] qint64 toInteger() const { return std::get<qint64>(m_data); }
    [[nodiscard]] double toDouble() const { return std::get<double>(m_data); }
    [[nodiscard]] const QString &toString() const { return std::get<QString>(m_data); }
    [[nodiscard]] Cloud::Timestamp toTimestamp() const { return std::get<Cloud::Timestamp>(m_data); }
    [[nodiscard]] const ValueArray &toArray() const { return std::get<ValueArray>(m_data); }
    [[nodiscard]] const FieldMap &toMap() const { return std::get<FieldMap>(m_data); }

    /// The kind's name for error texts: "null", "boolean", "integer", "double", "string",
    /// "timestamp", "array", "map", "server timestamp".
    [[nodiscard]] static QString kindName(Kind kind);

    friend bool operator==(const Value &, const Value &) = default;

    /// Lossless, kind-tagged JSON form: {"t":"i","v":"42"} and so on (integers as text, doubles
    /// bit-exact, timestamps as seconds and nanoseconds).
    [[nodiscard]] QJsonValue toTaggedJson() const;
    /// Reads the tagged form; throws ServiceError on a malformed input, one nested deeper than
    /// maxValueDepth included.
    [[nodiscard]] static Value fromTaggedJson(const QJsonValue &json);

private:
    std::variant<std::monostate, bool, qint64, double, QString, Cloud::Timestamp, ValueArray, FieldMap,
                 Cloud::ServerTimestamp>
        m_data;
};

/// How deeply arrays and maps may nest in a document field: a field holding an array or a map is
/// one level, a map inside that map two, and so on. Writes refuse deeper values and readers treat
/// deeper stored values as damaged, so no reader or writer recurses further.
inline constexpr int maxValueDepth = 100;

/// A map's tagged JSON form (field name to tagged value).
[[nodiscard]] QJsonObject fieldsToTaggedJson(const FieldMap &fields);
/// Reads fieldsToTaggedJson's output; throws ServiceError on a malformed input (values nested
/// deeper than maxValueDepth included).
[[nodiscard]] FieldMap fieldsFromTaggedJson(const QJsonObject &json);

} // namespace Cloud

QDebug operator<<(QDebug debug, const Cloud::Value &value);
