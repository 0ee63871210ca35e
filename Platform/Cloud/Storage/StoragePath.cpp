/*
 * Validates object paths segment by segment and converts between paths and segment lists. split()
 * and join() throw a ServiceError with code InvalidPath and the problem text, while the ...Problem
 * functions only report the problem, for callers that just test a path.
 */
#include "Platform/Cloud/Storage/StoragePath.h"

#include "Platform/Cloud/Storage/StorageClient.h"
#include "Platform/Errors/ServiceError.h"

using namespace Qt::StringLiterals;

namespace Cloud::StoragePath {

namespace {
[[noreturn]] void refuse(const QString &problem)
{
    throw ServiceError(u"Invalid storage path: %1."_s.arg(problem), u"storage"_s, int(StorageErrorCode::InvalidPath));
}
} // namespace

QString segmentProblem(const QString &segment)
{
    if (segment.isEmpty())
        return u"empty segment"_s;
    if (segment == u"." || segment == u"..")
        return u"segment \"%1\""_s.arg(segment);
    for (const QChar c : segment) {
        if (c == u'/')
            return u"a segment holds \"/\""_s;
        if (c == QChar(0) || c == u'\r' || c == u'\n')
            return u"a segment holds a control character"_s;
    }
    // Length is measured in UTF-8 bytes: 100 characters of three bytes each make 300 bytes, over
    // the 255 limit.
    if (segment.toUtf8().size() > maxSegmentBytes)
        return u"a segment is longer than %1 bytes"_s.arg(maxSegmentBytes);
    return {};
}

QString pathProblem(const QString &path)
{
    if (path.toUtf8().size() > maxPathBytes)
        return u"longer than %1 bytes"_s.arg(maxPathBytes);
    // Splitting on "/" turns a leading, trailing or doubled slash into an empty segment: "a//b"
    // gives "a", "", "b" and is refused, as is the empty path.
    for (const QString &segment : path.split(u'/')) {
        if (QString problem = segmentProblem(segment); !problem.isEmpty())
            return problem;
    }
    return {};
}

QStringList split(const QString &path)
{
    if (const QString problem = pathProblem(path); !problem.isEmpty())
        refuse(problem);
    return path.split(u'/');
}

QString join(const QStringList &segments)
{
    if (segments.isEmpty())
        refuse(u"no segments"_s);
    // Each segment is checked on its own first, so one holding "/" is refused instead of becoming
    // two. The joined path is then checked again for its total length.
    for (const QString &segment : segments) {
        if (const QString problem = segmentProblem(segment); !problem.isEmpty())
            refuse(problem);
    }
    const QString path = segments.join(u'/');
    if (const QString problem = pathProblem(path); !problem.isEmpty())
        refuse(problem);
    return path;
}

} // namespace Cloud::StoragePath
