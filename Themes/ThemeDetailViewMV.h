#pragma once

#include "Core/Models/Theme.h"
#include "Core/Presentation/ScreenViewModel.h"

#include <QList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

/// The theme details: the theme's name and description, and its featured examples (the output
/// images of the theme's featured generations), loaded once while the screen is on the stack,
/// each address shown once at the place of its first occurrence.
class ThemeDetailViewMV : public ScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The theme shown; an empty Theme while none was given.
    Q_PROPERTY(Theme theme READ theme WRITE setTheme NOTIFY themeChanged)
    /// The bar's title: the theme's name exactly as stored.
    Q_PROPERTY(QString title READ title NOTIFY themeChanged)
    /// The description with its first character in upper case.
    Q_PROPERTY(QString header READ header NOTIFY themeChanged)
    /// The example images, without repeats, in the hub's order; empty until loaded.
    Q_PROPERTY(QList<QUrl> themeImages READ themeImages WRITE setThemeImages NOTIFY themeImagesChanged)
    /// True while the examples are being asked for.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    explicit ThemeDetailViewMV(QObject *parent = nullptr);

    [[nodiscard]] Theme theme() const { return m_theme.value_or(Theme()); }
    void setTheme(const Theme &theme);
    [[nodiscard]] QString title() const { return m_theme ? m_theme->name : QString(); }
    [[nodiscard]] QString header() const;
    [[nodiscard]] QList<QUrl> themeImages() const { return m_themeImages; }
    void setThemeImages(const QList<QUrl> &images);
    [[nodiscard]] bool loading() const { return m_loading; }

    /// Asks the hub for the examples unless some are shown already or a request is under way.
    /// An empty answer leaves the grid empty, so the next appearance asks again. An answer that
    /// arrives once the screen is gone is dropped.
    void appeared() override;

    /// `urls` with every repeat after the first occurrence removed, order kept.
    [[nodiscard]] static QList<QUrl> withoutRepeats(const QList<QUrl> &urls);

Q_SIGNALS:
    void themeChanged();
    void themeImagesChanged();
    void loadingChanged();

private:
    QCoro::Task<> fetchExamples(QString themeId);
    void setLoading(bool loading);

    std::optional<Theme> m_theme;
    QList<QUrl> m_themeImages;
    bool m_loading = false;
};
