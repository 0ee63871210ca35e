/*
 * Casing helpers for theme texts: capitalizedWords splits the text on white space and passes each
 * lowercased word to firstLetterUppercased, which upper-cases only the first grapheme.
 */
#include "Themes/ThemeTexts.h"

#include <QTextBoundaryFinder>

namespace ThemeTexts {

QString capitalizedWords(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype wordStart = -1;
    // The loop runs to text.size() inclusive and treats the end as a space, so the last word is
    // still written: "ab cd" writes "Cd" at index 5.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        const bool space = at == text.size() || text.at(at).isSpace();
        if (!space && wordStart < 0)
            wordStart = at;
        if (space && wordStart >= 0) {
            result += firstLetterUppercased(text.mid(wordStart, at - wordStart).toLower());
            wordStart = -1;
        }
        if (space && at < text.size())
            result += text.at(at);
    }
    return result;
}

QString firstLetterUppercased(const QString &text)
{
    if (text.isEmpty())
        return text;
    // The first character as a reader sees it: a letter with its marks, a surrogate pair.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = graphemes.toNextBoundary();
    // With no boundary found (-1) or none past zero, the whole text is upper-cased.
    const qsizetype first = end > 0 ? end : text.size();
    return text.left(first).toUpper() + text.mid(first);
}

} // namespace ThemeTexts
