/*
 * Checks reading Theme, Generation, Album and Collection records from field maps through the
 * snake_case decoder, writing them back with toFields and reading them again with fromFields, and
 * the values derived from them. Helper functions build one valid document per kind, and with
 * returns a copy with one key set or removed. readKind decodes as one kind and returns the key
 * named by a RecordReadError, or an empty string on success. This lets each table row state which
 * key a malformed document fails on.
 */
#include "Core/Flavour/Flavour.h"
#include "Core/Models/Album.h"
#include "Core/Models/Collection.h"
#include "Core/Models/Generation.h"
#include "Core/Models/RecordReader.h"
#include "Core/Models/Theme.h"
#include "Orbanix/Utilities.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Cloud::FieldMap;
using Cloud::Timestamp;
using Cloud::Value;
using Cloud::ValueArray;

namespace {

// Reads documents keyed in snake_case into the records' camelCase fields; a row below shows
// camelCase keys are accepted too.
const Cloud::DocumentDecoder decoder = Orbanix::snakeCaseDecoder();

FieldMap themeDocument()
{
    return {{u"created_at"_s, Timestamp{1700000000, 5}},
            {u"id"_s, u"t1"_s},
            {u"description"_s, u"Painted"_s},
            {u"collection"_s, u"c1"_s},
            {u"disabled"_s, false},
            {u"featured"_s, true},
            {u"name"_s, u"Oil"_s},
            {u"order"_s, 3},
            {u"sample_image_urls"_s, ValueArray{u"https://x.test/a.jpg"_s}}};
}

FieldMap generationDocument()
{
    return {{u"album_id"_s, u"a1"_s},
            {u"created_at"_s, Timestamp{1700000000, 0}},
            {u"id"_s, u"g1"_s},
            {u"output_image_urls"_s, ValueArray{u"https://x.test/1.jpg"_s}},
            {u"status"_s, u"success"_s},
            {u"theme_id"_s, u"t1"_s},
            {u"theme_name"_s, u"Oil"_s},
            {u"user_id"_s, u"u1"_s}};
}

FieldMap albumDocument()
{
    return {{u"created_at"_s, Timestamp{1700000000, 0}},
            {u"id"_s, u"a1"_s},
            {u"name"_s, u"Rex"_s},
            {u"status"_s, u"new"_s},
            {u"user_id"_s, u"u1"_s}};
}

FieldMap collectionDocument()
{
    // created_at is present but null, which a Collection accepts.
    return {{u"created_at"_s, Value()}, {u"id"_s, u"c1"_s}, {u"name"_s, u"Art"_s}, {u"disabled"_s, false}, {u"order"_s, 2}};
}

// Works on a copy: a given value sets or replaces the key and nullopt removes it, so each row
// changes one field of a valid document.
FieldMap with(FieldMap fields, const QString &key, const std::optional<Value> &value)
{
    if (value)
        fields.insert(key, *value);
    else
        fields.remove(key);
    return fields;
}

// Reads one document as the given kind; answers the failing key, or empty on success.
QString readKind(const QString &kind, const FieldMap &doc)
{
    try {
        if (kind == u"theme")
            (void)decoder.decode<Theme>(doc);
        else if (kind == u"generation")
            (void)decoder.decode<Generation>(doc);
        else if (kind == u"album")
            (void)decoder.decode<Album>(doc);
        else
            (void)decoder.decode<Collection>(doc);
        // An empty result means the decode threw nothing.
        return {};
    } catch (const RecordReadError &error) {
        // The key is the record's camelCase field name, such as "albumClass" for album_class.
        return error.key();
    }
}

} // namespace

class RecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readingRules_data();
    void readingRules();
    void readsEveryField();
    void writtenAddressesReadBack_data();
    void writtenAddressesReadBack();
    void optionalFieldsAbsentWhenMissingOrNull();
    void equalityIsFieldByField();
    void albumDerivedValues_data();
    void albumDerivedValues();
    void statusColourByFlavour();
    void errorNamesKeyAndKind();
};

void RecordsTest::readingRules_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<FieldMap>("document");
    QTest::addColumn<QString>("failingKey"); // empty: reads

    QTest::newRow("generation status success") << u"generation"_s << generationDocument() << QString();
    // Status text must match exactly, so capitals or a trailing space fail.
    QTest::newRow("generation status capitalised")
        << u"generation"_s << with(generationDocument(), u"status"_s, Value(u"Success"_s)) << u"status"_s;
    QTest::newRow("generation status with space")
        << u"generation"_s << with(generationDocument(), u"status"_s, Value(u"success "_s)) << u"status"_s;
    // A key the record does not read, such as class, is ignored.
    QTest::newRow("album with class but no album_class")
        << u"album"_s << with(albumDocument(), u"class"_s, Value(u"human"_s)) << QString();
    // The failing key is reported as the field name, albumClass, not as the document key.
    QTest::newRow("album album_class number")
        << u"album"_s << with(albumDocument(), u"album_class"_s, Value(1)) << u"albumClass"_s;
    // Album image URLs accept an empty string entry, but a non-string entry fails.
    QTest::newRow("album empty string among urls")
        << u"album"_s << with(albumDocument(), u"image_urls"_s, Value(ValueArray{u""_s, u"https://x.test/a"_s}))
        << QString();
    QTest::newRow("album url list holds a number")
        << u"album"_s << with(albumDocument(), u"image_urls"_s, Value(ValueArray{1})) << u"imageUrls"_s;
    // description is required and may not be null, unlike sample_image_urls.
    QTest::newRow("theme without description")
        << u"theme"_s << with(themeDocument(), u"description"_s, std::nullopt) << u"description"_s;
    QTest::newRow("theme description null")
        << u"theme"_s << with(themeDocument(), u"description"_s, Value()) << u"description"_s;
    QTest::newRow("theme samples missing") << u"theme"_s << with(themeDocument(), u"sample_image_urls"_s, std::nullopt)
                                           << QString();
    QTest::newRow("theme samples null") << u"theme"_s << with(themeDocument(), u"sample_image_urls"_s, Value())
                                        << QString();
    // Theme samples are stricter than album URLs: an empty entry or an address with a raw space
    // fails, while a missing or null list reads as absent.
    QTest::newRow("theme empty string among samples")
        << u"theme"_s
        << with(themeDocument(), u"sample_image_urls"_s, Value(ValueArray{u"https://x.test/a"_s, u""_s}))
        << u"sampleImageUrls"_s;
    QTest::newRow("theme sample with a space")
        << u"theme"_s << with(themeDocument(), u"sample_image_urls"_s, Value(ValueArray{u"https://x.test/a b"_s}))
        << u"sampleImageUrls"_s;
    // order is an integer: whole-valued doubles such as 2.0 read and fractions fail. 2^63 =
    // 9223372036854775808.0 also fails, being one past the largest qint64, 9223372036854775807.
    QTest::newRow("collection order 2.5") << u"collection"_s << with(collectionDocument(), u"order"_s, Value(2.5))
                                          << u"order"_s;
    QTest::newRow("collection order 2") << u"collection"_s << with(collectionDocument(), u"order"_s, Value(2))
                                        << QString();
    QTest::newRow("collection order 2.0") << u"collection"_s << with(collectionDocument(), u"order"_s, Value(2.0))
                                          << QString();
    QTest::newRow("collection order 2^63") << u"collection"_s
                                           << with(collectionDocument(), u"order"_s, Value(9223372036854775808.0))
                                           << u"order"_s;
    QTest::newRow("collection order text") << u"collection"_s << with(collectionDocument(), u"order"_s, Value(u"2"_s))
                                           << u"order"_s;
    // Flags take booleans only; 0 is not read as false.
    QTest::newRow("collection disabled 0") << u"collection"_s << with(collectionDocument(), u"disabled"_s, Value(0))
                                           << u"disabled"_s;
    // createdAt must be present but may be null; the next two rows fail on a missing key and on
    // text.
    QTest::newRow("created_at null") << u"collection"_s << collectionDocument() << QString();
    QTest::newRow("created_at missing") << u"collection"_s
                                        << with(collectionDocument(), u"created_at"_s, std::nullopt)
                                        << u"createdAt"_s;
    QTest::newRow("created_at text") << u"collection"_s
                                     << with(collectionDocument(), u"created_at"_s, Value(u"2024"_s))
                                     << u"createdAt"_s;
    // With created_at removed, a null createdAt key satisfies the required field.
    QTest::newRow("camelCase field name also matches")
        << u"collection"_s
        << with(with(collectionDocument(), u"created_at"_s, std::nullopt), u"createdAt"_s, Value()) << QString();
    // featured is optional on a generation but still type-checked when present.
    QTest::newRow("generation featured number")
        << u"generation"_s << with(generationDocument(), u"featured"_s, Value(1)) << u"featured"_s;
}

void RecordsTest::readingRules()
{
    QFETCH(QString, kind);
    QFETCH(FieldMap, document);
    QFETCH(QString, failingKey);
    QCOMPARE(readKind(kind, document), failingKey);
}

void RecordsTest::readsEveryField()
{
    const Theme theme = decoder.decode<Theme>(themeDocument());
    // The aggregate order matches the fields as listed in themeDocument.
    const Theme expected{Timestamp{1700000000, 5}, u"t1"_s, u"Painted"_s, u"c1"_s, false, true, u"Oil"_s, 3,
                         QList<QUrl>{QUrl(u"https://x.test/a.jpg"_s)}};
    QCOMPARE(theme, expected);

    const Generation generation = decoder.decode<Generation>(generationDocument());
    QCOMPARE(generation.albumId, u"a1"_s);
    QCOMPARE(toString(generation.status), u"success"_s);
    QCOMPARE(generation.themeName, u"Oil"_s);
    // outputImageUrls is optional, hence the arrow.
    QCOMPARE(generation.outputImageUrls->value(0), QUrl(u"https://x.test/1.jpg"_s));

    const Album album = decoder.decode<Album>(with(albumDocument(), u"class"_s, Value(u"human"_s)));
    // The class key is not read, so albumClass stays absent.
    QCOMPARE(album.albumClass, std::nullopt);
    QCOMPARE(toString(album.status), u"new"_s);
    QCOMPARE(album.userId, u"u1"_s);

    // Records written back and read again are unchanged.
    QCOMPARE(Theme::fromFields(theme.toFields()), theme);
    QCOMPARE(Generation::fromFields(generation.toFields()), generation);
    QCOMPARE(Album::fromFields(album.toFields()), album);
    const Collection collection = decoder.decode<Collection>(collectionDocument());
    // The collection's null createdAt must survive the round trip as well.
    QCOMPARE(Collection::fromFields(collection.toFields()), collection);
}

void RecordsTest::writtenAddressesReadBack_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("plain") << u"https://x.test/a.jpg"_s;
    QTest::newRow("encoded space") << u"https://x.test/a%20b.jpg"_s;
    QTest::newRow("file in a folder with a space") << u"file:///home/me/My%20Pictures/a.png"_s;
    QTest::newRow("encoded non-ASCII") << u"https://x.test/%E2%82%AC.png"_s;
    // Encoded percent, ampersand and a fragment check that no part of the address is decoded or
    // re-encoded on the way.
    QTest::newRow("encoded percent and query") << u"http://127.0.0.1:8080/a%25b?x=%26#f"_s;
}

void RecordsTest::writtenAddressesReadBack()
{
    QFETCH(QString, address);
    // Only the address under test is stored, so toFields has exactly one entry to compare.
    const Theme theme = decoder.decode<Theme>(with(themeDocument(), u"sample_image_urls"_s, ValueArray{address}));
    const Generation generation =
        decoder.decode<Generation>(with(generationDocument(), u"output_image_urls"_s, ValueArray{address}));

    // A record written back keeps the address as stored, so it reads back instead of failing.
    const FieldMap themeFields = theme.toFields();
    // toFields writes camelCase keys and keeps the address text as stored, percent-encoding
    // included; a decoded form with a raw space would fail to read, as the "theme sample with a
    // space" row shows.
    QCOMPARE(themeFields.value(u"sampleImageUrls"_s), Value(ValueArray{address}));
    QCOMPARE(Theme::fromFields(themeFields), theme);
    const FieldMap generationFields = generation.toFields();
    QCOMPARE(generationFields.value(u"outputImageUrls"_s), Value(ValueArray{address}));
    QCOMPARE(Generation::fromFields(generationFields), generation);
}

void RecordsTest::optionalFieldsAbsentWhenMissingOrNull()
{
    const Generation missing = decoder.decode<Generation>(generationDocument());
    const Generation falseFlag = decoder.decode<Generation>(with(generationDocument(), u"featured"_s, Value(false)));
    const Generation nullFlag = decoder.decode<Generation>(with(generationDocument(), u"featured"_s, Value()));
    // Missing and null both read as absent, while an explicit false stays a value.
    QCOMPARE(missing.featured, std::nullopt);
    QCOMPARE(nullFlag.featured, std::nullopt);
    QCOMPARE(falseFlag.featured, std::optional(false));
    QVERIFY(missing != falseFlag);
    QCOMPARE(missing, nullFlag);
}

void RecordsTest::equalityIsFieldByField()
{
    const Theme a = decoder.decode<Theme>(themeDocument());
    Theme b = a;
    QCOMPARE(a, b);
    b.createdAt = Timestamp{1700000000, 6};
    QVERIFY(a != b); // nanoseconds only
    b = a;
    b.createdAt.reset();
    QVERIFY(a != b);
    b = a;
    b.sampleImageUrls = QList<QUrl>{};
    QVERIFY(a != b); // empty list is not absent
    // keyText gives the camelCase field name, the same form used for failing keys and by toFields.
    QCOMPARE(Album::keyText(Album::CodingKeys::imageUrls), u"imageUrls"_s);
    QCOMPARE(Generation::keyText(Generation::CodingKeys::outputImageUrls), u"outputImageUrls"_s);
    QCOMPARE(toString(Generation::Status::Success), u"success"_s);
    QVERIFY(albumStatusFromString(u"trained"_s) == Album::Status::Trained);
    // Album status parsing is case-sensitive, like the generation status rows.
    QVERIFY(!albumStatusFromString(u"Trained"_s));
}

void RecordsTest::albumDerivedValues_data()
{
    QTest::addColumn<std::optional<QStringList>>("urls");
    QTest::addColumn<QString>("first"); // empty: absent
    QTest::addColumn<int>("parsed");

    QTest::newRow("absent") << std::optional<QStringList>() << QString() << 0;
    QTest::newRow("empty") << std::optional(QStringList{}) << QString() << 0;
    // firstImageURL looks only at the first entry, so an empty one gives none even though the
    // second parses; imageURLs skips the empty entry and counts one.
    QTest::newRow("first empty, second valid") << std::optional(QStringList{u""_s, u"https://x.test/b"_s}) << QString()
                                               << 1;
    QTest::newRow("two valid") << std::optional(QStringList{u"https://x.test/a"_s, u"https://x.test/b"_s})
                               << u"https://x.test/a"_s << 2;
}

void RecordsTest::albumDerivedValues()
{
    QFETCH(std::optional<QStringList>, urls);
    QFETCH(QString, first);
    QFETCH(int, parsed);
    Album album{std::nullopt, std::nullopt, u"a"_s, u"n"_s, Album::Status::New, u"u"_s, urls};
    // An absent URL becomes an empty QUrl whose text is empty, matching the empty column.
    QCOMPARE(album.firstImageURL().value_or(QUrl()).toString(), first);
    QCOMPARE(album.imageURLs().size(), parsed);
}

void RecordsTest::statusColourByFlavour()
{
    const Bundle quovix(bundlePrefix(Flavour::Quovix));
    const Bundle brivel(bundlePrefix(Flavour::Brivel));
    Album album{std::nullopt, std::nullopt, u"a"_s, u"n"_s, Album::Status::Failed, u"u"_s, std::nullopt};
    // Failed uses the same colour in both flavours.
    QCOMPARE(album.statusColor(quovix), QColor(212, 45, 45));
    QCOMPARE(album.statusColor(brivel), QColor(212, 45, 45));
    album.status = Album::Status::Trained;
    QCOMPARE(album.statusColor(quovix), QColor(32, 31, 32));
    // Trained differs by flavour: Brivel uses white at 0.3 alpha, Quovix the dark colour.
    QCOMPARE(album.statusColor(brivel), QColor::fromRgbF(1, 1, 1, 0.3f));
    // A default-constructed bundle gets the Quovix colour.
    QCOMPARE(album.statusColor(Bundle()), QColor(32, 31, 32));
}

void RecordsTest::errorNamesKeyAndKind()
{
    try {
        (void)decoder.decode<Collection>(with(collectionDocument(), u"order"_s, Value(2.5)));
        QFAIL("read a fractional order");
    } catch (const RecordReadError &error) {
        // A fractional order counts as an invalid value rather than a wrong type, and the
        // description quotes the key.
        QCOMPARE(error.failure(), RecordReadError::Failure::InvalidValue);
        QVERIFY2(error.description().contains(u"\"order\""_s), qPrintable(error.description()));
    }
    try {
        (void)decoder.decode<Collection>(with(collectionDocument(), u"name"_s, std::nullopt));
        QFAIL("read without name");
    } catch (const RecordReadError &error) {
        QCOMPARE(error.failure(), RecordReadError::Failure::MissingKey);
    }
    try {
        (void)decoder.decode<Collection>(with(collectionDocument(), u"disabled"_s, Value(0)));
        QFAIL("read a number as a flag");
    } catch (const RecordReadError &error) {
        QCOMPARE(error.failure(), RecordReadError::Failure::WrongType);
    }
}

QTEST_GUILESS_MAIN(RecordsTest)
#include "RecordsTest.moc"
