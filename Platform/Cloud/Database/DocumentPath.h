#pragma once

#include "Platform/Cloud/Value.h"

#include <QString>
#include <QStringList>

namespace Cloud {

class DocumentPath;

/// The address of a collection: an odd number of segments, "albums" or "users/u1/push_tokens".
/// Every segment is checked when the path is made (see checkSegment); a path is never built by
/// joining texts, so an id can never reach another path.
class CollectionPath
{
public:
    /// An empty path; holds no collection. Only useful as a placeholder.
    CollectionPath() = default;
    /// A top-level collection. @throws ServiceError for a bad name.
    CollectionPath(const QString &name); // NOLINT(google-explicit-constructor): "albums" reads well
    CollectionPath(const char16_t *name)
        : CollectionPath(QStringView(name).toString())
    {}
    /// @throws ServiceError when a segment is bad or the count is even or zero.
    explicit CollectionPath(const QStringList &segments);
    explicit CollectionPath(std::initializer_list<QString> segments)
        : CollectionPath(QStringList(segments))
    {}

    /// The document `id` in this collection. @throws ServiceError for a bad id.
    [[nodiscard]] DocumentPath document(const QString &id) const;

    [[nodiscard]] const QStringList &segments() const { return m_segments; }
    /// The last segment ("push_tokens").
    [[nodiscard]] QString name() const { return m_segments.isEmpty() ? QString() : m_segments.last(); }
    /// The segments joined by "/"; unambiguous because no segment holds a "/".
    [[nodiscard]] QString toString() const { return m_segments.join(u'/'); }
    [[nodiscard]] bool isEmpty() const { return m_segments.isEmpty(); }

    friend bool operator==(const CollectionPath &, const CollectionPath &) = default;

private:
    QStringList m_segments;
};

/// The address of a document: an even number of segments, "albums/a1" or
/// "users/u1/push_tokens/t1". Every segment is checked when the path is made.
class DocumentPath
{
public:
    /// An empty path; names no document. Only useful as a placeholder.
    DocumentPath() = default;
    /// @throws ServiceError when a segment is bad or the count is odd or zero.
    explicit DocumentPath(const QStringList &segments);
    /// DocumentPath({u"users"_s, uid, u"push_tokens"_s, token}). @throws ServiceError
    explicit DocumentPath(std::initializer_list<QString> segments)
        : DocumentPath(QStringList(segments))
    {}
    /// `collection`/`id`. @throws ServiceError for a bad id.
    DocumentPath(const CollectionPath &collection, const QString &id);

    /// The document's id (the last segment).
    [[nodiscard]] QString id() const { return m_segments.isEmpty() ? QString() : m_segments.last(); }
    /// The collection that holds the document.
    [[nodiscard]] CollectionPath parent() const;
    /// The sub-collection `name` of this document. @throws ServiceError for a bad name.
    [[nodiscard]] CollectionPath collection(const QString &name) const;

    [[nodiscard]] const QStringList &segments() const { return m_segments; }
    [[nodiscard]] QString toString() const { return m_segments.join(u'/'); }
    [[nodiscard]] bool isEmpty() const { return m_segments.isEmpty(); }

    friend bool operator==(const DocumentPath &, const DocumentPath &) = default;

private:
    QStringList m_segments;
};

/// Longest segment, field name or id, in UTF-8 bytes.
inline constexpr qsizetype maxSegmentBytes = 1500;

/// Throws ServiceError unless `segment` is usable as a collection name or document id:
/// non-empty, at most maxSegmentBytes in UTF-8, no "/", no NUL, not "." or "..", and valid UTF-16
/// (no lone surrogate). `what` names it in the error ("document id").
void checkSegment(const QString &segment, const QString &what);
/// Throws ServiceError unless `field` is usable as a top-level field name: non-empty, at most
/// maxSegmentBytes in UTF-8, no NUL, valid UTF-16.
void checkFieldName(const QString &field);
/// Throws ServiceError unless `value` can be stored exactly as it is: arrays and maps nested at
/// most maxValueDepth levels, every text in it (strings and map keys) valid UTF-16. Walks the value
/// without recursion, so a value of any depth is refused safely.
void checkFieldValue(const Value &value);
/// checkFieldName for every name of `fields` and checkFieldValue for every value.
void checkFields(const FieldMap &fields);

} // namespace Cloud
