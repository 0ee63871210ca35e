#pragma once

#include "Platform/Cloud/Auth/AuthClient.h"
#include "Platform/Cloud/Database/DocumentPath.h"
#include "Platform/Cloud/Database/Query.h"

#include <optional>

namespace Cloud {

/// The rules that the hosted database and file store apply to the app's own writes and reads
/// (their server-side security rules); the back end is not subject to them. Anything not allowed
/// here is refused. Writes:
/// - nobody signed in writes nothing;
/// - "users/<uid>/push_tokens/<token>": only the signed-in user's own, with "user_id" the user;
/// - "albums/<id>": a new album has "user_id" the signed-in user, "status" "new", no photos in
///   "image_urls" and no training times; an existing album is the user's own and keeps what the
///   back end decides ("status", "user_id", "created_at", "image_urls", "training_started_at",
///   "training_ended_at") and what names it ("id", "album_class"); albums are never deleted by
///   the app;
/// - themes, collections, generations and everything else: never.
/// Reads (a query is judged by its filters alone, so it must select only what may be read):
/// - themes and collections: anyone;
/// - "albums/<id>": the signed-in user's own ("user_id"); a query filters "user_id" on the user;
/// - "generations/<id>": the user's own, or a featured one ("featured" true); a query filters
///   "user_id" on the user or "featured" on true;
/// - "users/<uid>/push_tokens": the signed-in user's own;
/// - a document that does not exist reads as absent wherever the user may read; everything else
///   and anything while nobody is signed in: never.
/// Files: the signed-in user's own ("users/<uid>/...") and the catalogue's ("catalogue/...").
namespace AccessRules {

/// Why `caller` may not make the write to `path` that turns `before` (absent: no document) into
/// `after` (absent: a delete); empty when the write is allowed. Fits LocalDatabase::WriteRule.
[[nodiscard]] QString clientWriteProblem(const CallerIdentity &caller, const DocumentPath &path,
                                         const std::optional<FieldMap> &before, const std::optional<FieldMap> &after);

/// Why `caller` may not read the document at `path` (`stored` absent: none there); empty when
/// the read is allowed. Fits LocalDatabase::DocumentReadRule.
[[nodiscard]] QString clientReadProblem(const CallerIdentity &caller, const DocumentPath &path,
                                        const std::optional<FieldMap> &stored);
/// Why `caller` may not run `query`; empty when it may. Fits LocalDatabase::QueryReadRule.
[[nodiscard]] QString clientQueryProblem(const CallerIdentity &caller, const Query &query);
/// Whether `caller` may read the file at `segments` of the file store.
[[nodiscard]] bool clientMayReadFile(const CallerIdentity &caller, const QStringList &segments);

} // namespace AccessRules
} // namespace Cloud
