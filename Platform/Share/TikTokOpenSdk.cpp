/*
 * Records the registered app id and the log delegate, and derives from the id the URL scheme of
 * the share-back addresses that handleOpenUrl() accepts. Each hook passes a short text to the
 * delegate when one is set.
 */
#include "Platform/Share/TikTokOpenSdk.h"

using namespace Qt::StringLiterals;

void TikTokOpenSdk::registerAppId(const QString &appId)
{
    m_appId = appId;
    log(u"registered"_s);
}

void TikTokOpenSdk::setLogDelegate(TikTokLogDelegate *delegate)
{
    m_logDelegate = delegate;
}

bool TikTokOpenSdk::didFinishLaunching(const std::optional<QVariantMap> &launchOptions)
{
    Q_UNUSED(launchOptions)
    log(u"launched"_s);
    return true;
}

bool TikTokOpenSdk::handleOpenUrl(const QUrl &url, const std::optional<QString> &sourceApplication,
                                  const QVariant &annotation)
{
    Q_UNUSED(sourceApplication)
    Q_UNUSED(annotation)
    const QString scheme = callbackScheme();
    // Before an id is registered, the scheme is empty and no URL is handled.
    const bool handled = !scheme.isEmpty() && url.isValid() && url.scheme() == scheme;
    log(handled ? u"handled an opened URL"_s : u"ignored an opened URL"_s);
    return handled;
}

QString TikTokOpenSdk::callbackScheme() const
{
    if (m_appId.isEmpty())
        return {};
    // URL schemes allow letters, digits, "+", "-" and "."; anything else becomes "-".
    QString scheme = u"tiktokshare-"_s;
    // Every character that is not an ASCII letter or digit becomes "-"; for example, the id
    // "My_App" gives "tiktokshare-my-app".
    for (const QChar c : m_appId.toLower())
        scheme += c.isLetterOrNumber() && c.unicode() < 128 ? c : u'-';
    return scheme;
}

void TikTokOpenSdk::log(const QString &text)
{
    if (m_logDelegate)
        m_logDelegate->onLog(text);
}
