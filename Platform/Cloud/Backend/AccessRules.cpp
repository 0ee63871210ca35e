#include "Platform/Cloud/Backend/AccessRules.h"

using namespace Qt::StringLiterals;

namespace Cloud::AccessRules {

namespace {

QString owner(const FieldMap &fields)
{
    const Value v = fields.value(u"user_id"_s);
    return v.isString() ? v.toString() : QString();
}

bool same(const FieldMap &a, const FieldMap &b, const QString &field)
{
    return a.contains(field) == b.contains(field) && a.value(field) == b.value(field);
}

const QStringList backendAlbumFields{u"status"_s, u"user_id"_s, u"created_at"_s, u"image_urls"_s,
                                     u"training_started_at"_s, u"training_ended_at"_s};

QString albumProblem(const QString &uid, const std::optional<FieldMap> &before, const std::optional<FieldMap> &after)
{
    if (before && owner(*before) != uid)
        return u"the album belongs to another user"_s;
    if (!after)
        return u"albums are not deleted by the app"_s;
    if (owner(*after) != uid)
        return u"an album's \"user_id\" must be the signed-in user"_s;
    if (before) {
        for (const QString &field : backendAlbumFields) {
            if (!same(*before, *after, field))
                return u"an album's \"%1\" is changed by the back end only"_s.arg(field);
        }
        return {};
    }
    if (after->value(u"status"_s) != Value(u"new"_s))
        return u"a new album's \"status\" must be \"new\""_s;
    const Value urls = after->value(u"image_urls"_s);
    if (after->contains(u"image_urls"_s) && !(urls.isArray() && urls.toArray().isEmpty()))
        return u"a new album's \"image_urls\" must be empty"_s;
    for (const QString field : {u"training_started_at"_s, u"training_ended_at"_s}) {
        if (after->contains(field))
            return u"an album's \"%1\" is written by the back end only"_s.arg(field);
    }
    return {};
}

} // namespace

QString clientWriteProblem(const CallerIdentity &caller, const DocumentPath &path,
                           const std::optional<FieldMap> &before, const std::optional<FieldMap> &after)
{
    if (!caller.uid || caller.uid->isEmpty())
        return u"nobody is signed in"_s;
    const QString &uid = *caller.uid;
    const QStringList &segments = path.segments();
    if (segments.size() == 2 && segments.at(0) == u"albums")
        return albumProblem(uid, before, after);
    if (segments.size() == 4 && segments.at(0) == u"users" && segments.at(2) == u"push_tokens") {
        if (segments.at(1) != uid || (before && owner(*before) != uid))
            return u"the push token belongs to another user"_s;
        if (after && owner(*after) != uid)
            return u"a push token's \"user_id\" must be the signed-in user"_s;
        return {};
    }
    return u"the app does not write to \"%1\""_s.arg(path.parent().name());
}

} // namespace Cloud::AccessRules
