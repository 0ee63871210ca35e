/*
 * Reads typed values out of a cloud field map and reports each failure as a RecordReadError that
 * names the key. Required reads throw MissingKey for an absent key and NullValue for null.
 * Optional reads treat both as absent, and every read throws WrongType when the value's kind does
 * not match. The Cloud::fromOptional overloads go the other way, turning an absent optional into a
 * default-constructed Value.
 */
#include "Core/Models/RecordReader.h"

#include "Core/Flavour/Flavour.h"

#include <cmath>

using namespace Qt::StringLiterals;
using Cloud::Value;

namespace {

QString failureText(RecordReadError::Failure failure)
{
    switch (failure) {
    case RecordReadError::Failure::MissingKey: return u"missing key"_s;
    case RecordReadError::Failure::NullValue: return u"null value"_s;
    case RecordReadError::Failure::WrongType: return u"wrong type"_s;
    case RecordReadError::Failure::InvalidValue: return u"invalid value"_s;
    }
    return {};
}

// Builds messages such as: wrong type for key "order": expected integer, found the value's kind
// name.
[[noreturn]] void wrongType(const QString &key, const QString &expected, const Value &value)
{
    throw RecordReadError(key, RecordReadError::Failure::WrongType,
                          u"expected %1, found %2"_s.arg(expected, Value::kindName(value.kind())));
}

} // namespace

// An empty detail adds nothing, so MissingKey for "id" reads: missing key for key "id". The domain
// is "decoding" and the code is the failure's position in Failure.
RecordReadError::RecordReadError(QString key, Failure failure, QString detail)
    : ServiceError(u"%1 for key \"%2\"%3"_s.arg(failureText(failure), key,
                                                detail.isEmpty() ? QString() : u": "_s + detail),
                   u"decoding"_s, int(failure))
    , m_key(std::move(key))
    , m_failure(failure)
{
}

// The reference points into m_fields and stays valid only as long as that map.
const Value &RecordReader::required(const QString &key) const
{
    const auto it = m_fields.constFind(key);
    if (it == m_fields.cend())
        throw RecordReadError(key, RecordReadError::Failure::MissingKey);
    if (it->isNull())
        throw RecordReadError(key, RecordReadError::Failure::NullValue);
    return *it;
}

// Missing and null are the same here; a caller that must tell them apart reads the map itself, as
// nullableTimestamp does.
const Value *RecordReader::optional(const QString &key) const
{
    const auto it = m_fields.constFind(key);
    if (it == m_fields.cend() || it->isNull())
        return nullptr;
    return &*it;
}

QString RecordReader::string(const QString &key) const
{
    const Value &v = required(key);
    if (!v.isString())
        wrongType(key, u"string"_s, v);
    return v.toString();
}

bool RecordReader::boolean(const QString &key) const
{
    const Value &v = required(key);
    if (!v.isBool())
        wrongType(key, u"boolean"_s, v);
    return v.toBool();
}

// Accepts integers and whole doubles: 42.0 gives 42; 42.5, NaN, infinity and 2^63 throw
// InvalidValue, and a string throws WrongType.
qint64 RecordReader::integer(const QString &key) const
{
    const Value &v = required(key);
    if (v.isInteger())
        return v.toInteger();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // 2^63 itself is out of range; -2^63 is in.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return qint64(d);
        throw RecordReadError(key, RecordReadError::Failure::InvalidValue,
                              u"%1 is not an integer in range"_s.arg(d));
    }
    wrongType(key, u"integer"_s, v);
}

// The key must exist, but null or a server-timestamp placeholder, as in a document not yet
// committed, reads as absent instead of failing.
std::optional<Cloud::Timestamp> RecordReader::nullableTimestamp(const QString &key) const
{
    const auto it = m_fields.constFind(key);
    if (it == m_fields.cend())
        throw RecordReadError(key, RecordReadError::Failure::MissingKey);
    if (it->isNull() || it->isServerTimestamp())
        return std::nullopt;
    if (!it->isTimestamp())
        wrongType(key, u"timestamp"_s, *it);
    return it->toTimestamp();
}

std::optional<QString> RecordReader::optionalString(const QString &key) const
{
    const Value *v = optional(key);
    if (!v)
        return std::nullopt;
    if (!v->isString())
        wrongType(key, u"string"_s, *v);
    return v->toString();
}

std::optional<bool> RecordReader::optionalBoolean(const QString &key) const
{
    const Value *v = optional(key);
    if (!v)
        return std::nullopt;
    if (!v->isBool())
        wrongType(key, u"boolean"_s, *v);
    return v->toBool();
}

// One non-string element refuses the whole list; the message names the key and the element's kind,
// not its index.
std::optional<QStringList> RecordReader::optionalStrings(const QString &key) const
{
    const Value *v = optional(key);
    if (!v)
        return std::nullopt;
    if (!v->isArray())
        wrongType(key, u"array of strings"_s, *v);
    QStringList result;
    result.reserve(v->toArray().size());
    for (const Value &item : v->toArray()) {
        if (!item.isString())
            wrongType(key, u"array of strings"_s, item);
        result.append(item.toString());
    }
    return result;
}

std::optional<QList<QUrl>> RecordReader::optionalUrls(const QString &key) const
{
    const auto texts = optionalStrings(key);
    if (!texts)
        return std::nullopt;
    QList<QUrl> result;
    result.reserve(texts->size());
    for (qsizetype i = 0; i < texts->size(); ++i) {
        const auto url = parseUrlStrictly(texts->at(i));
        if (!url)
            throw RecordReadError(key, RecordReadError::Failure::InvalidValue,
                                  u"element %1 is not a URL"_s.arg(i));
        result.append(*url);
    }
    return result;
}

// Returns the index, which callers cast to their enum. For example "done" against the album texts
// throws: "done" is not one of new, pending, trained, failed.
int RecordReader::oneOf(const QString &key, const QStringList &texts) const
{
    const QString text = string(key);
    const int index = int(texts.indexOf(text));
    if (index < 0)
        throw RecordReadError(key, RecordReadError::Failure::InvalidValue,
                              u"\"%1\" is not one of %2"_s.arg(text, texts.join(u", "_s)));
    return index;
}

namespace Cloud {

// Absent becomes a default-constructed Value; present values are wrapped as they are.
Value fromOptional(const std::optional<Timestamp> &value) { return value ? Value(*value) : Value(); }

Value fromOptional(const std::optional<QString> &value) { return value ? Value(*value) : Value(); }

Value fromOptional(const std::optional<bool> &value) { return value ? Value(*value) : Value(); }

// Each string becomes one Value in order, so an empty list stays an empty array and not null.
Value fromOptional(const std::optional<QStringList> &value)
{
    if (!value)
        return {};
    ValueArray items;
    items.reserve(value->size());
    for (const QString &s : *value)
        items.append(Value(s));
    return Value(items);
}

Value fromOptional(const std::optional<QList<QUrl>> &value)
{
    if (!value)
        return {};
    ValueArray items;
    items.reserve(value->size());
    // Fully encoded: the readable form decodes "%20" to a space, which a strict read refuses.
    for (const QUrl &url : *value)
        items.append(Value(url.toString(QUrl::FullyEncoded)));
    return Value(items);
}

} // namespace Cloud
