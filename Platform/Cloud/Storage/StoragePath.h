#pragma once

#include <QString>
#include <QStringList>

namespace Cloud {

/// Object paths of the store: segments joined by "/". A segment is non-empty, is not "." or
/// "..", holds no "/", NUL, carriage return or line feed, and takes at most 255 UTF-8 bytes;
/// a whole path at most 1024. A bad path is refused, never turned into another one.
namespace StoragePath {

inline constexpr int maxSegmentBytes = 255;
inline constexpr int maxPathBytes = 1024;

/// Why `segment` is not a valid segment; empty when it is.
[[nodiscard]] QString segmentProblem(const QString &segment);
/// Why `path` is not a valid object path; empty when it is.
[[nodiscard]] QString pathProblem(const QString &path);
/// The segments of a valid path. @throws ServiceError (InvalidPath).
[[nodiscard]] QStringList split(const QString &path);
/// Joins segments, each of which must be one valid segment. @throws ServiceError (InvalidPath).
[[nodiscard]] QString join(const QStringList &segments);

} // namespace StoragePath
} // namespace Cloud
