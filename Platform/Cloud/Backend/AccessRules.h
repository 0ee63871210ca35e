#pragma once

#include "Platform/Cloud/Auth/AuthClient.h"
#include "Platform/Cloud/Database/DocumentPath.h"

#include <optional>

namespace Cloud {

/// The rules that the hosted database applies to the app's own writes (its server-side security
/// rules); the back end's writes are not subject to them. Anything not allowed here is refused:
/// - nobody signed in writes nothing;
/// - "users/<uid>/push_tokens/<token>": only the signed-in user's own, with "user_id" the user;
/// - "albums/<id>": a new album has "user_id" the signed-in user, "status" "new", no photos in
///   "image_urls" and no training times; an existing album is the user's own and keeps what the
///   back end decides ("status", "user_id", "created_at", "image_urls", "training_started_at",
///   "training_ended_at"); albums are never deleted by the app;
/// - themes, collections, generations and everything else: never.
namespace AccessRules {

/// Why `caller` may not make the write to `path` that turns `before` (absent: no document) into
/// `after` (absent: a delete); empty when the write is allowed. Fits LocalDatabase::WriteRule.
[[nodiscard]] QString clientWriteProblem(const CallerIdentity &caller, const DocumentPath &path,
                                         const std::optional<FieldMap> &before, const std::optional<FieldMap> &after);

} // namespace AccessRules
} // namespace Cloud
