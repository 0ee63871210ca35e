#include "Themes/ThemeCardViewMV.h"

#include "Themes/RecordValue.h"
#include "Themes/ThemeTexts.h"

ThemeCardViewMV::ThemeCardViewMV(QObject *parent) : QObject(parent) {}

QVariant ThemeCardViewMV::theme() const { return recordToVariant(m_theme); }

void ThemeCardViewMV::setTheme(const QVariant &theme)
{
    std::optional<Theme> next = recordFromVariant<Theme>(theme);
    if (next == m_theme)
        return;
    m_theme = std::move(next);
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
