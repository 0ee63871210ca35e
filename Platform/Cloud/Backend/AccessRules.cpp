/*
 * Decides the app's reads and writes against the local database and file store; each check answers
 * a reason text that is empty when the request is allowed. Reads first go through
 * placeReadProblem, where the collection path alone may allow or refuse. Only albums and
 * generations then look at the stored owner, or for a query at its filters, and anything else is
 * refused by name. Writes are judged by path shape: album documents by albumProblem, push tokens
 * by owner, everything else refused.
 */
#include "Platform/Cloud/Backend/AccessRules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Cloud::AccessRules {

namespace {

QString owner(const FieldMap &fields)
{
    // A missing or non-text "user_id" gives an empty owner, which never equals the non-empty uid
    // the callers require.
    const Value v = fields.value(u"user_id"_s);
    return v.isString() ? v.toString() : QString();
}

bool same(const FieldMap &a, const FieldMap &b, const QString &field)
{
    // Two maps agree on a field only when both lack it or both hold it with the same value, so
    // adding or removing a field counts as a change.
    return a.contains(field) == b.contains(field) && a.value(field) == b.value(field);
}

const QStringList backendAlbumFields{u"status"_s, u"user_id"_s, u"created_at"_s, u"image_urls"_s,
                                     u"training_started_at"_s, u"training_ended_at"_s};
/// What names an album: fixed once it exists.
const QStringList fixedAlbumFields{u"id"_s, u"album_class"_s};

QString albumProblem(const QString &uid, const std::optional<FieldMap> &before, const std::optional<FieldMap> &after)
{
    // Ownership of the existing document is checked first, so deleting another user's album
    // reports ownership rather than the ban on deletes.
    if (before && owner(*before) != uid)
        return u"the album belongs to another user"_s;
    if (!after)
        return u"albums are not deleted by the app"_s;
    if (owner(*after) != uid)
        return u"an album's \"user_id\" must be the signed-in user"_s;
    // For an update, every field in both lists must come through unchanged; other fields, such as
    // "class", may change freely.
    if (before) {
        for (const QString &field : backendAlbumFields) {
            if (!same(*before, *after, field))
                return u"an album's \"%1\" is changed by the back end only"_s.arg(field);
        }
        for (const QString &field : fixedAlbumFields) {
            if (!same(*before, *after, field))
                return u"an album's \"%1\" does not change once the album exists"_s.arg(field);
        }
        return {};
    }
    // From here on the write creates the album: {"user_id": uid, "status": "new", "image_urls":
    // []} passes, while an "image_urls" holding one URL is refused.
    if (after->value(u"status"_s) != Value(u"new"_s))
        return u"a new album's \"status\" must be \"new\""_s;
    const Value urls = after->value(u"image_urls"_s);
    if (after->contains(u"image_urls"_s) && !(urls.isArray() && urls.toArray().isEmpty()))
        return u"a new album's \"image_urls\" must be empty"_s;
    for (const QString &field : {u"training_started_at"_s, u"training_ended_at"_s}) {
        if (after->contains(field))
            return u"an album's \"%1\" is written by the back end only"_s.arg(field);
    }
    return {};
}

/// True when `query` keeps only documents whose `field` is `value`.
bool filters(const Query &query, const QString &field, const Value &value)
{
    // One matching filter is enough; any other filters on the query are not looked at.
    return std::any_of(query.filters().cbegin(), query.filters().cend(),
                       [&](const Query::Filter &f) { return f.field == field && filterEqual(f.value, value); });
}

bool isPublic(const QString &collection)
{
    return collection == u"themes" || collection == u"collections";
}

bool isOwnPushTokens(const QStringList &collection, const QString &uid)
{
    return collection.size() == 3 && collection.at(0) == u"users" && collection.at(1) == uid
        && collection.at(2) == u"push_tokens";
}

/// What the place alone decides of a read in `collection`: allowed (an empty text), refused (why),
/// or absent when the documents or the filters decide.
std::optional<QString> placeReadProblem(const CallerIdentity &caller, const QStringList &collection)
{
    // Public collections come before the caller check, so they are readable with nobody signed in.
    if (collection.size() == 1 && isPublic(collection.first()))
        return QString();
    if (!caller.uid || caller.uid->isEmpty())
        return u"nobody is signed in"_s;
    // Only the caller's own "users/<uid>/push_tokens" is allowed here; another user's token
    // collection falls through and is refused by the callers.
    if (isOwnPushTokens(collection, *caller.uid))
        return QString();
    return std::nullopt;
}

} // namespace

QString clientReadProblem(const CallerIdentity &caller, const DocumentPath &path, const std::optional<FieldMap> &stored)
{
    // The collection is the document's parent, e.g. "albums/a1" gives ["albums"].
    const QStringList collection = path.parent().segments();
    if (const auto decided = placeReadProblem(caller, collection))
        return *decided;
    // placeReadProblem answers absent only for a non-empty uid, so the uid is there.
    const QString &uid = *caller.uid;
    if (collection.size() == 1 && (collection.first() == u"albums" || collection.first() == u"generations")) {
        // A document that does not exist reads as absent in both collections, whoever asks.
        if (!stored || owner(*stored) == uid)
            return {};
        // Another user's generation is readable when it is featured, as the catalogue's example
        // generations are.
        if (collection.first() == u"generations" && stored->value(u"featured"_s) == Value(true))
            return {};
        return u"the document belongs to another user"_s;
    }
    return u"the app does not read \"%1\""_s.arg(path.parent().name());
}

QString clientQueryProblem(const CallerIdentity &caller, const Query &query)
{
    const QStringList collection = query.collection().segments();
    if (const auto decided = placeReadProblem(caller, collection))
        return *decided;
    // For albums, whereEqualTo("user_id", uid) makes own true; without that filter the query is
    // refused, even when every match would be the user's.
    const bool own = filters(query, u"user_id"_s, Value(*caller.uid));
    if (collection.size() == 1 && collection.first() == u"albums")
        return own ? QString() : u"a query on albums must keep to the user's own (\"user_id\")"_s;
    if (collection.size() == 1 && collection.first() == u"generations")
        return own || filters(query, u"featured"_s, Value(true))
            ? QString()
            : u"a query on generations must keep to the user's own (\"user_id\") or featured ones"_s;
    return u"the app does not read \"%1\""_s.arg(query.collection().name());
}

bool clientMayReadFile(const CallerIdentity &caller, const QStringList &segments)
{
    // Catalogue files are readable with nobody signed in; more than one segment leaves out the
    // bare "catalogue" path.
    if (segments.size() > 1 && segments.at(0) == u"catalogue")
        return true;
    // More than two segments means a file inside "users/<uid>/", never that folder or the user's
    // path itself.
    return caller.uid && !caller.uid->isEmpty() && segments.size() > 2 && segments.at(0) == u"users"
        && segments.at(1) == *caller.uid;
}

QString clientWriteProblem(const CallerIdentity &caller, const DocumentPath &path,
                           const std::optional<FieldMap> &before, const std::optional<FieldMap> &after)
{
    if (!caller.uid || caller.uid->isEmpty())
        return u"nobody is signed in"_s;
    const QString &uid = *caller.uid;
    const QStringList &segments = path.segments();
    // Only "albums/<id>" with exactly two segments; deeper paths under albums fall to the final
    // refusal.
    if (segments.size() == 2 && segments.at(0) == u"albums")
        return albumProblem(uid, before, after);
    if (segments.size() == 4 && segments.at(0) == u"users" && segments.at(2) == u"push_tokens") {
        // Both the uid in the path and any stored owner must be the caller's: writing
        // users/A/push_tokens/t as B is refused even when the stored "user_id" says B.
        if (segments.at(1) != uid || (before && owner(*before) != uid))
            return u"the push token belongs to another user"_s;
        if (after && owner(*after) != uid)
            return u"a push token's \"user_id\" must be the signed-in user"_s;
        return {};
    }
    return u"the app does not write to \"%1\""_s.arg(path.parent().name());
}

} // namespace Cloud::AccessRules
