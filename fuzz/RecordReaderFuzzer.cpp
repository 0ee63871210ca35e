// Reads every record kind from an arbitrary field map, as documents and callable replies arrive:
// a read either gives a record or throws RecordReadError, the values screens read from a record
// are computed without fault, and a record written back (toFields) reads back and writes the same.

#include "FuzzSupport.h"

#include "Core/Models/Album.h"
#include "Core/Models/Collection.h"
#include "Core/Models/FunctionResponses.h"
#include "Core/Models/Generation.h"
#include "Core/Models/RecordReader.h"
#include "Core/Models/Theme.h"
#include "Core/Models/UserPushTokenDocument.h"
#include "Platform/Cloud/DocumentCoder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <bit>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;
using Cloud::FieldMap;
using Cloud::Value;

namespace {

/// What a document field holds when it is well formed.
enum class Kind {
    Text,
    AlbumStatus,
    GenerationStatus,
    Timestamp,
    Flag,
    Count,
    Texts,
    // Texts and Addresses are made the same way, as arrays of up to four texts. Keeping them apart
    // only records which fields the records read as addresses.
    Addresses,
    Reply
};

// One entry of a shape: the key the field is stored under, and the kind of value it holds when
// well formed.
struct Field
{
    QString key; // as stored: snake case
    Kind kind;
};

// The documents and replies the app reads, field by field.
const QList<QList<Field>> shapes = {
    {{u"created_at"_s, Kind::Timestamp}, {u"album_class"_s, Kind::Text}, {u"id"_s, Kind::Text}, {u"name"_s, Kind::Text}, {u"status"_s, Kind::AlbumStatus}, {u"user_id"_s, Kind::Text}, {u"image_urls"_s, Kind::Texts}},
    {{u"album_id"_s, Kind::Text}, {u"created_at"_s, Kind::Timestamp}, {u"id"_s, Kind::Text}, {u"output_image_urls"_s, Kind::Addresses}, {u"status"_s, Kind::GenerationStatus}, {u"theme_id"_s, Kind::Text}, {u"theme_name"_s, Kind::Text}, {u"user_id"_s, Kind::Text}, {u"featured"_s, Kind::Flag}},
    {{u"created_at"_s, Kind::Timestamp}, {u"id"_s, Kind::Text}, {u"description"_s, Kind::Text}, {u"collection"_s, Kind::Text}, {u"disabled"_s, Kind::Flag}, {u"featured"_s, Kind::Flag}, {u"name"_s, Kind::Text}, {u"order"_s, Kind::Count}, {u"sample_image_urls"_s, Kind::Addresses}},
    {{u"created_at"_s, Kind::Timestamp}, {u"id"_s, Kind::Text}, {u"name"_s, Kind::Text}, {u"disabled"_s, Kind::Flag}, {u"order"_s, Kind::Count}},
    {{u"created_at"_s, Kind::Timestamp}, {u"user_id"_s, Kind::Text}, {u"device_model"_s, Kind::Text}, {u"device_name"_s, Kind::Text}, {u"os_name"_s, Kind::Text}, {u"os_version"_s, Kind::Text}, {u"app_version"_s, Kind::Text}},
    {{u"success"_s, Kind::Flag}, {u"data"_s, Kind::Reply}},
};

// Keys beside the records' own: their record forms and near misses of the case conversion.
const QStringList otherKeys = {u"createdAt"_s, u"userId"_s, u"imageUrls"_s, u"generationId"_s, u"_id"_s,
                               u"created__at"_s, u"CREATED_AT"_s, u"created_at_"_s, u"Id"_s, u""_s};

// The pool behind one of consumeText's three cases. It holds the status words that also appear in
// consumeWellFormed's lists, and address-like texts with escapes, ports, bracketed hosts and
// malformed parts.
const QStringList texts = {
    u""_s, u"new"_s, u"pending"_s, u"trained"_s, u"failed"_s, u"success"_s, u"human"_s, u"animal"_s,
    u"https://example.com/a.png"_s, u"http://127.0.0.1:8080/x%20y.jpg"_s, u"file:///tmp/a b.png"_s,
    u"file:///tmp/a%20b.png"_s, u"https://[::1]/p?q=%7B#f"_s, u"not a url"_s, u"http://%zz"_s, u":"_s,
    u"https://example.com/%E2%82%AC"_s, u"https://user@host:99999/"_s};

template<typename T>
const T &pick(FuzzedDataProvider &in, const QList<T> &items)
{
    // The index comes from the input, between 0 and size - 1, so `items` must not be empty. Once
    // the input runs out, FuzzedDataProvider gives the range's minimum, so the first item.
    return items.at(in.ConsumeIntegralInRange<qsizetype>(0, items.size() - 1));
}

QString consumeText(FuzzedDataProvider &in)
{
    // A text from the pool, up to 64 bytes read as UTF-8, or the same bytes taken as raw UTF-16.
    // Each has one chance in three.
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: return pick(in, texts);
    case 1: {
        const std::string bytes = in.ConsumeRandomLengthString(64);
        // Invalid UTF-8 sequences become replacement characters here, so this case never carries a
        // lone surrogate.
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    default: {
        // Raw UTF-16, lone surrogates included.
        const std::string bytes = in.ConsumeRandomLengthString(64);
        // An odd byte count drops the last byte. For example, 5 bytes give 2 code units, made from
        // the first 4 bytes.
        QString text(qsizetype(bytes.size() / 2), Qt::Uninitialized);
        // The bytes are copied as they are, in host byte order, so any 16-bit unit can appear.
        std::memcpy(text.data(), bytes.data(), size_t(text.size()) * 2);
        return text;
    }
    }
}

double consumeDouble(FuzzedDataProvider &in)
{
    static const double special[] = {0.0, -0.0, 1.0, 0.5, -1.5, 9007199254740993.0,
                                     9223372036854775807.0, -9223372036854775808.0,
                                     std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::denorm_min()};
    // Half the time the value comes from the fixed list of edge cases. Otherwise any 64-bit
    // pattern is taken as a double, which also yields NaNs with payloads, infinities and
    // subnormals.
    if (in.ConsumeBool())
        return special[in.ConsumeIntegralInRange<size_t>(0, std::size(special) - 1)];
    return std::bit_cast<double>(in.ConsumeIntegral<quint64>());
}

Cloud::Timestamp consumeTimestamp(FuzzedDataProvider &in)
{
    const auto seconds = in.ConsumeIntegral<qint64>();
    // Neither part is bounded: any qint64 and any qint32, negative and extreme values included.
    return {seconds, in.ConsumeIntegral<qint32>()};
}

// Declared ahead because consumeValue and consumeMap call each other.
FieldMap consumeMap(FuzzedDataProvider &in, int depth);

Value consumeValue(FuzzedDataProvider &in, int depth)
{
    // Nine cases: null, bool, integer, double, text, timestamp, server timestamp, array and map.
    switch (in.ConsumeIntegralInRange(0, 8)) {
    case 0: return Value();
    case 1: return Value(in.ConsumeBool());
    case 2: return Value(in.ConsumeIntegral<qint64>());
    case 3: return Value(consumeDouble(in));
    case 4: return Value(consumeText(in));
    case 5: return Value(consumeTimestamp(in));
    case 6: return Value(Cloud::ServerTimestamp{});
    case 7: {
        Cloud::ValueArray items;
        // Arrays at depth 3 or more are empty, and maps at that depth are too, so nesting stops
        // after a few levels. Each level holds at most six entries, which keeps each input's work
        // small.
        const int count = depth < 3 ? in.ConsumeIntegralInRange(0, 6) : 0;
        for (int i = 0; i < count; ++i)
            items.append(consumeValue(in, depth + 1));
        return Value(items);
    }
    default: return Value(depth < 3 ? consumeMap(in, depth + 1) : FieldMap());
    }
}

FieldMap consumeMap(FuzzedDataProvider &in, int depth)
{
    FieldMap fields;
    const int count = in.ConsumeIntegralInRange(0, 6);
    // Stopping when the bytes run out avoids filling the map with entries built only from the
    // provider's defaults.
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        // Half the keys are record-form names or near misses of the case conversion, and the other
        // half are arbitrary text.
        const QString key = in.ConsumeBool() ? pick(in, otherKeys) : consumeText(in);
        fields.insert(key, consumeValue(in, depth));
    }
    return fields;
}

// Declared ahead for the Reply case, which builds a nested document.
FieldMap consumeDocument(FuzzedDataProvider &in, const QList<Field> &shape);

/// A value of the field's kind, as a well-formed document holds it.
Value consumeWellFormed(FuzzedDataProvider &in, Kind kind)
{
    static const QStringList albumStatuses = {u"new"_s, u"pending"_s, u"trained"_s, u"failed"_s};
    static const QStringList generationStatuses = {u"new"_s, u"pending"_s, u"success"_s, u"failed"_s};
    switch (kind) {
    case Kind::Text: return consumeText(in);
    case Kind::AlbumStatus: return pick(in, albumStatuses);
    case Kind::GenerationStatus: return pick(in, generationStatuses);
    case Kind::Timestamp: {
        // A quarter of the time a null, a quarter a server-timestamp placeholder, and half a
        // concrete timestamp.
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return Value();
        case 1: return Value(Cloud::ServerTimestamp{});
        default: return Value(consumeTimestamp(in));
        }
    }
    case Kind::Flag: return in.ConsumeBool();
    // Either an integer or a double, so readers of counts see both number forms, NaN and huge
    // values included.
    case Kind::Count: return in.ConsumeBool() ? Value(in.ConsumeIntegral<qint64>()) : Value(consumeDouble(in));
    case Kind::Texts:
    case Kind::Addresses: {
        Cloud::ValueArray items;
        const int count = in.ConsumeIntegralInRange(0, 4);
        for (int i = 0; i < count; ++i)
            items.append(consumeText(in));
        return items;
    }
    // A nested reply holding one text field. It goes through consumeDocument, so that field can
    // also be missing, null or anything, and extra keys can join it.
    case Kind::Reply: return consumeDocument(in, {{u"generation_id"_s, Kind::Text}});
    }
    // Reached only for a value outside the enumerators, since the switch covers all of them.
    return {};
}

/// A document of the shape, each field well formed, missing, null or anything, plus a few more.
FieldMap consumeDocument(FuzzedDataProvider &in, const QList<Field> &shape)
{
    FieldMap fields;
    for (const Field &field : shape) {
        // Of 16 outcomes: 1 leaves the field out, 1 stores an explicit null, 1 stores any value,
        // and 13 store a well-formed one. Most documents therefore get past the type checks into
        // deeper reading.
        switch (in.ConsumeIntegralInRange(0, 15)) {
        case 0: break;
        case 1: fields.insert(field.key, Value()); break;
        case 2: fields.insert(field.key, consumeValue(in, 1)); break;
        default: fields.insert(field.key, consumeWellFormed(in, field.kind));
        }
    }
    // Extra entries from a random map are merged in last. Their keys can be record-form names or
    // near misses, and can also equal one of the shape's keys.
    fields.insert(consumeMap(in, 0));
    return fields;
}

// What screens and list models read of each record.
void readValues(const Album &album)
{
    (void)album.statusText();
    (void)album.albumClassText();
    (void)album.createdAtTime();
    (void)album.statusColor();
    const QList<QUrl> urls = album.imageURLs();
    // Whenever a first image address exists, it must be the first of the full list.
    if (const auto first = album.firstImageURL())
        FUZZ_CHECK(!urls.isEmpty() && urls.first() == *first);
}

void readValues(const Generation &generation)
{
    (void)generation.statusText();
    (void)generation.createdAtTime();
}

void readValues(const Theme &theme)
{
    (void)theme.createdAtTime();
    (void)theme.firstSampleImageUrl();
}

// These records have no derived values on screens. The empty overloads let readRecord call
// readValues for every record type.
void readValues(const Collection &) {}
void readValues(const UserPushTokenDocument &) {}

template<typename Record>
void readRecord(const FieldMap &fields)
{
    // Record must be default-constructible and assignable, as the read result is assigned inside
    // the try.
    Record record;
    try {
        record = Record::fromFields(fields);
    } catch (const RecordReadError &) {
        // Refusing the fields is a valid outcome, and nothing more is checked for them.
        return;
    }
    readValues(record);
    // What the app writes of a record, under document keys, reads back and writes the same.
    const Cloud::DocumentEncoder encoder(Cloud::KeyStrategy::ConvertSnakeCase);
    const Cloud::DocumentDecoder decoder(Cloud::KeyStrategy::ConvertSnakeCase);
    Record again;
    try {
        // The record came from a successful read, so any refusal of what it writes counts as a
        // failure.
        again = decoder.decode<Record>(encoder.encode(record));
    } catch (const RecordReadError &error) {
        std::fprintf(stderr, "written record does not read back: %s\n", qPrintable(error.description()));
        std::abort();
    }
    // Compared as written: QUrl's equality tells apart some spellings of one address (a raw
    // U+FFFF and its escape).
    if (!(encoder.encode(again) == encoder.encode(record))) {
        // Renders field maps as compact tagged JSON for the failure message.
        const auto text = [](const FieldMap &fields) {
            return QJsonDocument(Cloud::fieldsToTaggedJson(fields)).toJson(QJsonDocument::Compact);
        };
        // Both records are shown in their own field form, not under snake-case keys.
        std::fprintf(stderr, "written record reads back changed:\n  %s\n  %s\n", text(record.toFields()).constData(),
                     text(again.toFields()).constData());
        std::abort();
    }
}

// Both reply readers are tried on the same fields, and a refusal is a valid outcome. The caller
// pairs the fields with a decoder whose key strategy matches how the keys are given.
void readReplies(const FieldMap &fields, const Cloud::DocumentDecoder &decoder)
{
    try {
        (void)SuccessResponse::fromFields(fields);
    } catch (const RecordReadError &) {
    }
    try {
        (void)GenerateImagesResponse::fromFields(fields, decoder);
    } catch (const RecordReadError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    // Done once per process, before any input, from the program's own path.
    makeFuzzApplication((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // The shape is chosen from the bytes first, then the document is built from the bytes that
    // follow.
    const FieldMap document = consumeDocument(in, pick(in, shapes));
    // The database service converts snake case; the functions service's replies too.
    const Cloud::DocumentDecoder snakeCase(Cloud::KeyStrategy::ConvertSnakeCase);
    // Every record type reads every shape, both with converted keys and with raw snake-case keys.
    // Mismatched shapes and key forms exercise the refusal paths.
    for (const FieldMap &fields : {snakeCase.recordFields(document), document}) {
        readRecord<Album>(fields);
        readRecord<Generation>(fields);
        readRecord<Theme>(fields);
        readRecord<Collection>(fields);
        readRecord<UserPushTokenDocument>(fields);
    }
    // Replies are read with converted keys and the snake-case decoder, then raw with a default
    // decoder.
    readReplies(snakeCase.recordFields(document), snakeCase);
    readReplies(document, Cloud::DocumentDecoder());
    return 0;
}
