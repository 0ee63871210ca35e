/*
 * Holds an optional theme and derives the card's texts from it, returning empty strings until a
 * theme is set.
 */
#include "Themes/ThemeCardViewMV.h"

#include "Themes/ThemeTexts.h"

ThemeCardViewMV::ThemeCardViewMV(QObject *parent)
    : QObject(parent)
{}

void ThemeCardViewMV::setTheme(const Theme &theme)
{
    // An equal theme emits nothing, so the derived properties are not re-read.
    if (m_theme == theme)
        return;
    m_theme = theme;
    Q_EMIT themeChanged();
}

QString ThemeCardViewMV::name() const
{
    return m_theme ? ThemeTexts::firstLetterUppercased(m_theme->name) : QString();
}

QString ThemeCardViewMV::description() const
{
    return m_theme ? ThemeTexts::firstLetterUppercased(m_theme->description) : QString();
}
