/*
 * Converts generations to and from cloud field maps and derives the values screens read. Status
 * texts are indexed by Generation::Status and use "success" where albums use "trained". Unlike
 * albums, output addresses are parsed while reading, so a single unparsable entry makes the whole
 * record fail.
 */
#include "Core/Models/Generation.h"

#include "Core/Models/RecordReader.h"

using namespace Qt::StringLiterals;

namespace {
// Same order as Generation::Status: "success" is index 2, Success.
const QStringList statusTexts = {u"new"_s, u"pending"_s, u"success"_s, u"failed"_s};
} // namespace

QString toString(Generation::Status status) { return statusTexts.at(int(status)); }

// "success" gives Success; "trained", an album text, is not in this list and gives absent.
std::optional<Generation::Status> generationStatusFromString(const QString &text)
{
    const auto index = statusTexts.indexOf(text);
    return index < 0 ? std::nullopt : std::optional(Generation::Status(index));
}

QString Generation::keyText(CodingKeys key) { return keyString(keyTexts[int(key)]); }

Generation Generation::fromFields(const Cloud::FieldMap &fields)
{
    const RecordReader r(fields);
    Generation g;
    g.albumId = r.string(keyText(CodingKeys::albumId));
    g.createdAt = r.nullableTimestamp(keyText(CodingKeys::createdAt));
    g.id = r.string(keyText(CodingKeys::id));
    // Each stored address must parse strictly; a bad one throws InvalidValue naming its element,
    // so the whole generation is refused.
    g.outputImageUrls = r.optionalUrls(keyText(CodingKeys::outputImageUrls));
    g.status = Status(r.oneOf(keyText(CodingKeys::status), statusTexts));
    g.themeId = r.string(keyText(CodingKeys::themeId));
    g.themeName = r.string(keyText(CodingKeys::themeName));
    g.userId = r.string(keyText(CodingKeys::userId));
    // Absent and false stay distinct here; only isFeatured folds absent into false.
    g.featured = r.optionalBoolean(keyText(CodingKeys::featured));
    return g;
}

// Absent createdAt, outputImageUrls and featured are written through Cloud::fromOptional; output
// addresses are written in fully encoded form, so they read back through the strict parse.
Cloud::FieldMap Generation::toFields() const
{
    return {
        {keyText(CodingKeys::albumId), albumId},
        {keyText(CodingKeys::createdAt), Cloud::fromOptional(createdAt)},
        {keyText(CodingKeys::id), id},
        {keyText(CodingKeys::outputImageUrls), Cloud::fromOptional(outputImageUrls)},
        {keyText(CodingKeys::status), toString(status)},
        {keyText(CodingKeys::themeId), themeId},
        {keyText(CodingKeys::themeName), themeName},
        {keyText(CodingKeys::userId), userId},
        {keyText(CodingKeys::featured), Cloud::fromOptional(featured)},
    };
}

QDateTime Generation::createdAtTime() const
{
    // An invalid QDateTime stands for a creation time the server has not set yet.
    return createdAt ? createdAt->toDateTime() : QDateTime();
}

QString Generation::statusText() const
{
    return toString(status);
}
