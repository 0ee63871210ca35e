/*
 * Converts albums to and from cloud field maps and derives the values screens read. Status texts
 * sit in a list indexed by enum value, so the list order must match Album::Status: both toString
 * and Status(index) rely on it. fromFields reads through RecordReader, so a bad field throws
 * RecordReadError instead of yielding a partial album. toFields writes each absent optional
 * through Cloud::fromOptional, so an album read and written back keeps the same keys.
 */
#include "Core/Models/Album.h"

#include "Core/Flavour/Flavour.h"
#include "Core/Flavour/FlavourColors.h"
#include "Core/Models/RecordReader.h"

using namespace Qt::StringLiterals;

namespace {
// Same order as Album::Status: index 0 is New and index 3 is Failed.
const QStringList statusTexts = {u"new"_s, u"pending"_s, u"trained"_s, u"failed"_s};
const QStringList keyTexts = {u"createdAt"_s, u"albumClass"_s, u"id"_s, u"name"_s,
                              u"status"_s, u"userId"_s, u"imageUrls"_s};
} // namespace

QString toString(Album::Status status) { return statusTexts.at(int(status)); }

// Exact, case-sensitive match: "trained" gives index 2, which is Trained; "Trained" or "done"
// gives -1, which is absent.
std::optional<Album::Status> albumStatusFromString(const QString &text)
{
    const auto index = statusTexts.indexOf(text);
    return index < 0 ? std::nullopt : std::optional(Album::Status(index));
}

QString Album::keyText(CodingKeys key) { return keyTexts.at(int(key)); }

Album Album::fromFields(const Cloud::FieldMap &fields)
{
    const RecordReader r(fields);
    Album album;
    // The key must be present, but a null or a server-timestamp placeholder reads as absent, so an
    // album not yet committed still decodes.
    album.createdAt = r.nullableTimestamp(keyText(CodingKeys::createdAt));
    album.albumClass = r.optionalString(keyText(CodingKeys::albumClass));
    album.id = r.string(keyText(CodingKeys::id));
    album.name = r.string(keyText(CodingKeys::name));
    // oneOf returns the text's index in statusTexts, for example "failed" gives 3, which is
    // Status::Failed; any other text throws.
    album.status = Status(r.oneOf(keyText(CodingKeys::status), statusTexts));
    album.userId = r.string(keyText(CodingKeys::userId));
    album.imageUrls = r.optionalStrings(keyText(CodingKeys::imageUrls));
    return album;
}

Cloud::FieldMap Album::toFields() const
{
    return {
        {keyText(CodingKeys::createdAt), Cloud::fromOptional(createdAt)},
        {keyText(CodingKeys::albumClass), Cloud::fromOptional(albumClass)},
        {keyText(CodingKeys::id), id},
        {keyText(CodingKeys::name), name},
        {keyText(CodingKeys::status), toString(status)},
        {keyText(CodingKeys::userId), userId},
        {keyText(CodingKeys::imageUrls), Cloud::fromOptional(imageUrls)},
    };
}

std::optional<QUrl> Album::firstImageURL() const
{
    if (!imageUrls || imageUrls->isEmpty())
        return std::nullopt;
    return parseUrlStrictly(imageUrls->first());
}

QList<QUrl> Album::imageURLs() const
{
    QList<QUrl> result;
    if (!imageUrls)
        return result;
    // Entries that fail the strict parse are dropped silently, so the result can be shorter than
    // imageUrls.
    for (const QString &text : *imageUrls) {
        if (const auto url = parseUrlStrictly(text))
            result.append(*url);
    }
    return result;
}

// Failed always takes the failure colour; any other status takes the card colour of Quovix when
// the bundle is that flavour, otherwise of Brivel.
QColor Album::statusColor(const Bundle &bundle) const
{
    if (status == Status::Failed)
        return FlavourColors::failure();
    return FlavourColors::of(isQuovixFlavour(bundle) ? Flavour::Quovix : Flavour::Brivel).card;
}

QString Album::statusText() const
{
    return toString(status);
}

QDateTime Album::createdAtTime() const
{
    return createdAt ? createdAt->toDateTime() : QDateTime();
}
