#include "Core/Models/Collection.h"

#include "Core/Models/RecordReader.h"

using namespace Qt::StringLiterals;

namespace {
const QStringList keyTexts = {u"createdAt"_s, u"id"_s, u"name"_s, u"disabled"_s, u"order"_s};
} // namespace

QString Collection::keyText(CodingKeys key) { return keyTexts.at(int(key)); }

Collection Collection::fromFields(const Cloud::FieldMap &fields)
{
    const RecordReader r(fields);
    Collection c;
    c.createdAt = r.nullableTimestamp(keyText(CodingKeys::createdAt));
    c.id = r.string(keyText(CodingKeys::id));
    c.name = r.string(keyText(CodingKeys::name));
    c.disabled = r.boolean(keyText(CodingKeys::disabled));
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
