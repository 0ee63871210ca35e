/*
 * Converts collections to and from cloud field maps under their key texts. Reads go through
 * RecordReader, so a missing, null or mistyped id, name, disabled or order throws RecordReadError,
 * while createdAt may be null or a server-timestamp placeholder.
 */
#include "Core/Models/Collection.h"

#include "Core/Models/RecordReader.h"

QString Collection::keyText(CodingKeys key) { return keyString(keyTexts[int(key)]); }

Collection Collection::fromFields(const Cloud::FieldMap &fields)
{
    const RecordReader r(fields);
    Collection c;
    c.createdAt = r.nullableTimestamp(keyText(CodingKeys::createdAt));
    c.id = r.string(keyText(CodingKeys::id));
    c.name = r.string(keyText(CodingKeys::name));
    c.disabled = r.boolean(keyText(CodingKeys::disabled));
    // integer also takes whole-number doubles: 3.0 reads as 3, while 3.5 throws InvalidValue.
    c.order = r.integer(keyText(CodingKeys::order));
    return c;
}

Cloud::FieldMap Collection::toFields() const
{
    return {
        {keyText(CodingKeys::createdAt), Cloud::fromOptional(createdAt)},
        {keyText(CodingKeys::id), id},
        {keyText(CodingKeys::name), name},
        {keyText(CodingKeys::disabled), disabled},
        {keyText(CodingKeys::order), order},
    };
}
