#pragma once

#include "Platform/Cloud/Database/Database.h"
#include "Platform/Cloud/Database/SqliteConnection.h"

namespace Cloud::detail {

/// Runs `query` on the index alone (its most selective filter first, the others and the
/// ordering joined by document, sorted and cut there) and only then reads the documents that made
/// the cut. A document that cannot be read is left out with a console line. @throws ServiceError
[[nodiscard]] QuerySnapshot runQuery(SqliteConnection &c, const Query &query);

/// Sorts `documents` in the order of `query` (ordering field, then id; or id alone).
void sortLikeQuery(QList<DocumentSnapshot> &documents, const Query &query);

} // namespace Cloud::detail
