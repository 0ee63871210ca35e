/*
 * Converts a Theme between a cloud field map and its struct. Reads go key by key through a strict
 * RecordReader, writes put each field back under the same key text, and the two derived getters
 * feed the QML properties that cannot read an optional directly.
 */
#include "Core/Models/Theme.h"

#include "Core/Models/RecordReader.h"

// Indexes keyTexts by the enum's integer value, and the header's static_assert ties the array
// length to the last key; the texts are static literals, so the wrapped QString never outlives its
// storage.
QString Theme::keyText(CodingKeys key) { return keyString(keyTexts[int(key)]); }

Theme Theme::fromFields(const Cloud::FieldMap &fields)
{
    // The first bad key throws RecordReadError, so a partly filled Theme is never returned.
    const RecordReader r(fields);
    Theme t;
    t.createdAt = r.nullableTimestamp(keyText(CodingKeys::createdAt));
    t.id = r.string(keyText(CodingKeys::id));
    t.description = r.string(keyText(CodingKeys::description));
    t.collection = r.string(keyText(CodingKeys::collection));
    t.disabled = r.boolean(keyText(CodingKeys::disabled));
    t.featured = r.boolean(keyText(CodingKeys::featured));
    t.name = r.string(keyText(CodingKeys::name));
    t.order = r.integer(keyText(CodingKeys::order));
    // Missing or null gives absent, but one element that is not a URL string fails the whole
    // theme.
    t.sampleImageUrls = r.optionalUrls(keyText(CodingKeys::sampleImageUrls));
    return t;
}

Cloud::FieldMap Theme::toFields() const
{
    return {
        {keyText(CodingKeys::createdAt), Cloud::fromOptional(createdAt)},
        {keyText(CodingKeys::id), id},
        {keyText(CodingKeys::description), description},
        {keyText(CodingKeys::collection), collection},
        {keyText(CodingKeys::disabled), disabled},
        {keyText(CodingKeys::featured), featured},
        {keyText(CodingKeys::name), name},
        {keyText(CodingKeys::order), order},
        {keyText(CodingKeys::sampleImageUrls), Cloud::fromOptional(sampleImageUrls)},
    };
}

QDateTime Theme::createdAtTime() const
{
    // Absent gives a default QDateTime, which is invalid.
    return createdAt ? createdAt->toDateTime() : QDateTime();
}

QUrl Theme::firstSampleImageUrl() const
{
    // Both an absent list and an empty one give an empty QUrl.
    return sampleImageUrls && !sampleImageUrls->isEmpty() ? sampleImageUrls->first() : QUrl();
}
