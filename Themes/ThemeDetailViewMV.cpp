/*
 * Holds the theme a detail screen shows and loads that theme's example images from the hub.
 * appeared() starts fetchExamples only when no images are shown, no request is running, a manager
 * exists and a theme is set. fetchExamples sets the loading flag around the hub call and then
 * stores the answer with repeats removed, unless the theme changed in the meantime.
 */
#include "Themes/ThemeDetailViewMV.h"

#include "Core/Hub/BrivelManager.h"
#include "Themes/ThemeTexts.h"

#include <QSet>

ThemeDetailViewMV::ThemeDetailViewMV(QObject *parent)
    : ScreenViewModel(parent)
{}

void ThemeDetailViewMV::setTheme(const Theme &theme)
{
    if (m_theme == theme)
        return;
    m_theme = theme;
    Q_EMIT themeChanged();
}

void ThemeDetailViewMV::setThemeImages(const QList<QUrl> &images)
{
    if (images == m_themeImages)
        return;
    m_themeImages = images;
    Q_EMIT themeImagesChanged();
}

void ThemeDetailViewMV::setLoading(bool loading)
{
    if (std::exchange(m_loading, loading) != loading)
        Q_EMIT loadingChanged();
}

void ThemeDetailViewMV::appeared()
{
    if (!m_themeImages.isEmpty() || m_loading || !manager() || !m_theme)
        return;
    fetchExamples(m_theme->id);
}

QCoro::Task<> ThemeDetailViewMV::fetchExamples(QString themeId)
{
    // The guard turns null if this object is destroyed while the coroutine waits, so nothing
    // touches members after that.
    QPointer self(this);
    setLoading(true);
    QList<QUrl> urls;
    try {
        urls = co_await manager()->getFeaturedGenerationImages(themeId);
    } catch (...) {
        // The hub reports its own failures and answers an empty list; nothing to add here.
    }
    if (!self)
        co_return;
    setLoading(false);
    // If the theme was replaced during the request, an answer fetched for the older id is dropped.
    if (m_theme && m_theme->id == themeId)
        setThemeImages(withoutRepeats(urls));
}

QString ThemeDetailViewMV::header() const
{
    return m_theme ? ThemeTexts::firstLetterUppercased(m_theme->description) : QString();
}

QList<QUrl> ThemeDetailViewMV::withoutRepeats(const QList<QUrl> &urls)
{
    QList<QUrl> kept;
    QSet<QUrl> seen;
    kept.reserve(urls.size());
    for (const QUrl &url : urls) {
        if (!seen.contains(url)) {
            seen.insert(url);
            kept.append(url);
        }
    }
    return kept;
}
