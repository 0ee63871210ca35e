/*
 * Validates the names that make up database paths and the fields written to documents, throwing a
 * ServiceError with domain "database" and code 3 on the first problem found. Segments alternate
 * between collection names and document ids, so a collection path has an odd count and a document
 * path an even one. Every segment must be non-empty, NUL-free, valid UTF-16, within
 * maxSegmentBytes in UTF-8, free of "/", and neither "." nor "..". Field values are walked to
 * bound their nesting at maxValueDepth and to refuse lone surrogates in texts and map keys.
 */
#include "Platform/Cloud/Database/DocumentPath.h"

#include "Platform/Errors/ServiceError.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace Cloud {

namespace {

[[noreturn]] void refuse(const QString &text)
{
    throw ServiceError(text, u"database"_s, 3);
}

// A high surrogate must be followed directly by a low one, which is then skipped. A low surrogate
// on its own, or a high surrogate at the end, is lone.
bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return true;
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

void checkText(const QString &text, const QString &what)
{
    if (text.isEmpty())
        refuse(u"The %1 is empty."_s.arg(what));
    if (text.contains(QChar(0)))
        refuse(u"The %1 contains a NUL character."_s.arg(what));
    if (hasLoneSurrogate(text))
        refuse(u"The %1 is not valid text."_s.arg(what));
    // The limit counts UTF-8 bytes, so text made of two-byte characters reaches it at half as many
    // characters.
    if (text.toUtf8().size() > maxSegmentBytes)
        refuse(u"The %1 is longer than %2 bytes."_s.arg(what).arg(maxSegmentBytes));
}

QStringList checkedSegments(const QStringList &segments, bool document)
{
    if (segments.isEmpty())
        refuse(document ? u"The document path is empty."_s : u"The collection path is empty."_s);
    // Parity decides the kind: ["users"] is a collection, ["users", "u1"] a document, and
    // ["users", "u1", "tokens"] a collection again. Even positions are collection names and odd
    // ones are document ids.
    if ((segments.size() % 2 == 0) != document)
        refuse(document ? u"A document path needs an even number of segments."_s
                        : u"A collection path needs an odd number of segments."_s);
    for (qsizetype i = 0; i < segments.size(); ++i)
        checkSegment(segments.at(i), i % 2 == 0 ? u"collection name"_s : u"document id"_s);
    return segments;
}

} // namespace

void checkSegment(const QString &segment, const QString &what)
{
    checkText(segment, what);
    if (segment.contains(u'/'))
        refuse(u"The %1 contains a \"/\"."_s.arg(what));
    if (segment == u"." || segment == u"..")
        refuse(u"The %1 \"%2\" is not allowed."_s.arg(what, segment));
}

void checkFieldName(const QString &field)
{
    checkText(field, u"field name"_s);
}

// Walks the value with an explicit stack, so the check's own call depth does not grow with the
// value's nesting.
void checkFieldValue(const Value &value)
{
    struct Item
    {
        const Value *value;
        int level; // arrays and maps around it
    };
    std::vector<Item> stack{{&value, 0}};
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const Value &v = *item.value;
        if (v.isString()) {
            if (hasLoneSurrogate(v.toString()))
                refuse(u"A text value is not valid text (it holds a lone surrogate)."_s);
            continue;
        }
        if (!v.isArray() && !v.isMap())
            continue;
        // The level counts the containers around this one. A top-level array is at level 0, so the
        // deepest container accepted sits at level maxValueDepth - 1.
        if (item.level >= maxValueDepth)
            refuse(u"A value nests arrays and maps more than %1 levels deep."_s.arg(maxValueDepth));
        if (v.isArray()) {
            for (const Value &element : v.toArray())
                stack.push_back({&element, item.level + 1});
            continue;
        }
        for (auto it = v.toMap().cbegin(); it != v.toMap().cend(); ++it) {
            if (hasLoneSurrogate(it.key()))
                refuse(u"A map key is not valid text (it holds a lone surrogate)."_s);
            stack.push_back({&it.value(), item.level + 1});
        }
    }
}

// Checks each name and then its value; the first failure throws.
void checkFields(const FieldMap &fields)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        checkFieldName(it.key());
        checkFieldValue(it.value());
    }
}

CollectionPath::CollectionPath(const QString &name)
    : m_segments(checkedSegments({name}, false))
{}

CollectionPath::CollectionPath(const QStringList &segments)
    : m_segments(checkedSegments(segments, false))
{}

DocumentPath CollectionPath::document(const QString &id) const { return DocumentPath(*this, id); }

DocumentPath::DocumentPath(const QStringList &segments)
    : m_segments(checkedSegments(segments, true))
{}

DocumentPath::DocumentPath(const CollectionPath &collection, const QString &id)
{
    // An empty collection path, such as the one parent() returns for an empty document path, is
    // refused here. The id then gets the same segment checks as any other.
    if (collection.isEmpty())
        refuse(u"The collection path is empty."_s);
    checkSegment(id, u"document id"_s);
    m_segments = collection.segments();
    m_segments.append(id);
}

// An empty document path yields an empty collection path. Otherwise the last segment is dropped
// and the constructor re-checks the remaining odd count.
CollectionPath DocumentPath::parent() const
{
    if (m_segments.isEmpty())
        return {};
    return CollectionPath(m_segments.first(m_segments.size() - 1));
}

// Appends a collection name to make a sub-collection path, which the CollectionPath constructor
// validates again.
CollectionPath DocumentPath::collection(const QString &name) const
{
    if (m_segments.isEmpty())
        refuse(u"The document path is empty."_s);
    checkSegment(name, u"collection name"_s);
    return CollectionPath(m_segments + QStringList{name});
}

} // namespace Cloud
