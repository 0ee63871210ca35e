#pragma once

#include "Core/Models/Theme.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// What a theme card shows of its theme: the name and the description with their first
/// character raised, and the first example image.
class ThemeCardViewMV : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The theme drawn; an empty card until one is set.
    Q_PROPERTY(Theme theme READ theme WRITE setTheme NOTIFY themeChanged)
    /// The theme's name, first character in upper case.
    Q_PROPERTY(QString name READ name NOTIFY themeChanged)
    /// The theme's description, first character in upper case.
    Q_PROPERTY(QString description READ description NOTIFY themeChanged)
    /// The first example image; empty when the theme has none.
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY themeChanged)

public:
    explicit ThemeCardViewMV(QObject *parent = nullptr);

    [[nodiscard]] Theme theme() const { return m_theme.value_or(Theme()); }
    void setTheme(const Theme &theme);
    [[nodiscard]] QString name() const;
    [[nodiscard]] QString description() const;
    [[nodiscard]] QUrl imageUrl() const { return m_theme ? m_theme->firstSampleImageUrl() : QUrl(); }

Q_SIGNALS:
    void themeChanged();

private:
    std::optional<Theme> m_theme;
};
