#include "Platform/Notifications/NotificationSettingsOpener.h"

#include "Platform/Device/ApplicationLifecycle.h"
#include "Platform/Notifications/NotificationCenter.h"

NotificationSettingsOpener::NotificationSettingsOpener(NotificationCenter &center, ApplicationLifecycle &lifecycle,
                                                       std::shared_ptr<UrlOpener> next)
    : m_center(center)
    , m_next(std::move(next))
{
    // The page stands for another app: closing it brings this one back to the foreground. The
    // connection lives with the centre and the lifecycle, whichever opener made it.
    QObject::connect(&center, &NotificationCenter::settingsPageClosed, &lifecycle,
                     &ApplicationLifecycle::postWillEnterForeground, Qt::UniqueConnection);
}

bool NotificationSettingsOpener::isSettingsAddress(const QUrl &url)
{
    return url == NotificationCenter::settingsPageUrl();
}

bool NotificationSettingsOpener::canOpenURL(const QUrl &url)
{
    if (isSettingsAddress(url))
        return true;
    return m_next && m_next->canOpenURL(url);
}

QCoro::Task<bool> NotificationSettingsOpener::open(QUrl url, QVariantMap options)
{
    if (isSettingsAddress(url)) {
        m_center.openSettingsPage();
        co_return true;
    }
    if (!m_next)
        co_return false;
    co_return co_await m_next->open(std::move(url), std::move(options));
}
