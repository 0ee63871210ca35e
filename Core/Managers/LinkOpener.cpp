/*
 * Opens addresses through a shared UrlOpener and builds the support mail address from the
 * signed-in user and an optional record. Each open starts the hand coroutine, which awaits the
 * opener and then emits opened, unless the LinkOpener was destroyed in the meantime.
 */
#include "Core/Managers/LinkOpener.h"

#include "Core/Flavour/Flavour.h"
#include "Core/Services/AuthenticationService.h"
#include "Orbanix/Utilities.h"
#include "Platform/Notifications/NotificationCenter.h"
#include "Platform/Share/UrlOpener.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The opener is held by shared pointer and the LinkOpener by QPointer, so the await can outlast
// the LinkOpener without emitting from a destroyed object.
QCoro::Task<> hand(QPointer<LinkOpener> self, std::shared_ptr<UrlOpener> opener, QUrl url)
{
    const bool accepted = co_await opener->open(url, {});
    if (self)
        Q_EMIT self->opened(url, accepted);
}

} // namespace

LinkOpener::LinkOpener(std::shared_ptr<UrlOpener> opener, AuthenticationService &auth, QObject *parent)
    : QObject(parent)
    , m_opener(std::move(opener))
    , m_auth(auth)
{
}

QUrl LinkOpener::notificationSettingsUrl()
{
    return NotificationCenter::settingsPageUrl();
}

void LinkOpener::open(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return;
    hand(this, m_opener, url);
}

void LinkOpener::openSupportMail(const QString &recordKind, const QString &recordId)
{
    open(supportMailUrl(recordKind, recordId));
}

QUrl LinkOpener::supportMailUrl(const QString &recordKind, const QString &recordId) const
{
    // For user "u1", kind "album" and id "a9" this gives "u1 for album a9"; an empty kind leaves
    // only the user id, and with no user it starts with "-".
    QString userText = m_auth.userId().value_or(u"-"_s);
    if (!recordKind.isEmpty())
        userText += u" for "_s + recordKind + u' ' + recordId;
    return Orbanix::supportMailURL(supportEmail(), localizedString(u"app_name"_s), Orbanix::appInfo(), userText)
        .value_or(QUrl());
}
