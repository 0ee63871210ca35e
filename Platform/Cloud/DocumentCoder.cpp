/*
 * Converts field names between snake_case and camelCase, and applies that conversion to every key
 * of a field map when the strategy asks for it. DocumentDecoder maps document names to record keys
 * with snakeCaseToCamelCase, and DocumentEncoder maps record keys back with camelCaseToSnakeCase.
 * Under UseKeysAsIs both hand back the map they were given.
 */
#include "Platform/Cloud/DocumentCoder.h"

namespace Cloud {

QString snakeCaseToCamelCase(const QString &name)
{
    qsizetype first = 0;
    while (first < name.size() && name.at(first) == u'_')
        ++first;
    // An empty name, or one made only of underscores, is returned as it is.
    if (first == name.size())
        return name;
    qsizetype last = name.size() - 1;
    while (last > first && name.at(last) == u'_')
        --last;
    const QString core = name.mid(first, last - first + 1);
    // Without an inner underscore the name comes back untouched, capitals included; otherwise
    // "_Created_At_" gives core "Created_At", pieces "Created" and "At", and the result
    // "_createdAt_".
    if (!core.contains(u'_'))
        return name;

    // SkipEmptyParts drops the empty pieces between doubled underscores, so "my__name" becomes
    // "myName".
    const auto pieces = core.split(u'_', Qt::SkipEmptyParts);
    QString result = name.left(first);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString &piece = pieces.at(i);
        if (i == 0)
            result += piece.toLower();
        else
            result += piece.left(1).toUpper() + piece.mid(1).toLower();
    }
    result += name.mid(last + 1);
    return result;
}

QString camelCaseToSnakeCase(const QString &name)
{
    // A word starts at a capital that follows a lower-case letter or digit, and at the last
    // capital of a run when a lower-case letter follows ("myURLProperty" -> "my_url_property").
    QString result;
    result.reserve(name.size() + 4);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!c.isUpper()) {
            result += c;
            continue;
        }
        // At either end of the name these are null QChars, which are neither lower, upper nor a
        // digit, so they never start a word.
        const QChar before = i > 0 ? name.at(i - 1) : QChar();
        const QChar after = i + 1 < name.size() ? name.at(i + 1) : QChar();
        // A capital at index 0 gets no underscore, and one right after an underscore gets none
        // either, so no underscore is doubled.
        const bool startsWord = i > 0 && before != u'_'
            && (before.isLower() || before.isDigit() || (before.isUpper() && after.isLower()));
        if (startsWord)
            result += u'_';
        result += c.toLower();
    }
    return result;
}

FieldMap DocumentDecoder::recordFields(const FieldMap &documentFields) const
{
    if (m_strategy == KeyStrategy::UseKeysAsIs)
        return documentFields;
    FieldMap mapped;
    // Two keys that convert to the same name end up as one entry.
    for (auto it = documentFields.cbegin(); it != documentFields.cend(); ++it)
        mapped.insert(snakeCaseToCamelCase(it.key()), it.value());
    return mapped;
}

FieldMap DocumentEncoder::documentFields(const FieldMap &recordFields) const
{
    if (m_strategy == KeyStrategy::UseKeysAsIs)
        return recordFields;
    FieldMap mapped;
    for (auto it = recordFields.cbegin(); it != recordFields.cend(); ++it)
        mapped.insert(camelCaseToSnakeCase(it.key()), it.value());
    return mapped;
}

} // namespace Cloud
