/*
 * Converts a device's push-token record between a cloud field map and its struct. Writing leaves
 * out `id`, which exists only as the document's id, and reading requires every text field plus the
 * createdAt key; fromDocument then adds the id from outside the fields.
 */
#include "Core/Models/UserPushTokenDocument.h"

#include "Core/Models/RecordReader.h"

using namespace Qt::StringLiterals;

namespace {
// Texts in CodingKeys order, looked up by the enum's integer value, so both lists must change
// together.
const QStringList keyTexts = {u"id"_s, u"createdAt"_s, u"userId"_s, u"deviceModel"_s,
                              u"deviceName"_s, u"osName"_s, u"osVersion"_s, u"appVersion"_s};
} // namespace

QString UserPushTokenDocument::keyText(CodingKeys key) { return keyTexts.at(int(key)); }

Cloud::FieldMap UserPushTokenDocument::toFields() const
{
    // No entry is written for `id`, so reading this map back through fromFields always leaves `id`
    // absent.
    return {
        {keyText(CodingKeys::createdAt), createdAt ? Cloud::Value(*createdAt) : Cloud::Value(Cloud::ServerTimestamp{})},
        {keyText(CodingKeys::userId), userId},
        {keyText(CodingKeys::deviceModel), deviceModel},
        {keyText(CodingKeys::deviceName), deviceName},
        {keyText(CodingKeys::osName), osName},
        {keyText(CodingKeys::osVersion), osVersion},
        {keyText(CodingKeys::appVersion), appVersion},
    };
}

UserPushTokenDocument UserPushTokenDocument::fromFields(const Cloud::FieldMap &fields)
{
    const RecordReader r(fields);
    UserPushTokenDocument d;
    // The key must exist; a stored null reads as absent, unlike the text fields, which throw on
    // null.
    d.createdAt = r.nullableTimestamp(keyText(CodingKeys::createdAt));
    d.userId = r.string(keyText(CodingKeys::userId));
    d.deviceModel = r.string(keyText(CodingKeys::deviceModel));
    d.deviceName = r.string(keyText(CodingKeys::deviceName));
    d.osName = r.string(keyText(CodingKeys::osName));
    d.osVersion = r.string(keyText(CodingKeys::osVersion));
    d.appVersion = r.string(keyText(CodingKeys::appVersion));
    return d;
}

UserPushTokenDocument UserPushTokenDocument::fromDocument(const Cloud::FieldMap &fields, const QString &documentId)
{
    // A RecordReadError here escapes before the id is set, so it names the failing key, not the
    // document.
    UserPushTokenDocument d = fromFields(fields);
    d.id = documentId;
    return d;
}
