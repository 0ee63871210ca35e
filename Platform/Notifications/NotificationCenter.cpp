/*
 * Simulates the system notification centre on an INI file: the status is read from and written to
 * that file on every access. The prompt and the settings page are flags the UI follows through
 * signals. deliver() routes pushes to the delivered list or, when the app is in front, through the
 * delegate to a banner. Opening a notification hands a response to the delegate, or queues it
 * until one is set.
 */
#include "Platform/Notifications/NotificationCenter.h"

#include "Platform/Errors/ServiceError.h"

#include <QCoroSignal>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// The status is kept under this key as the enum's integer value.
const QString statusKey = u"notifications/authorizationStatus"_s;
}

NotificationCenter::NotificationCenter(QString settingsFile, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settingsFile))
{
}

void NotificationCenter::setDelegate(NotificationCenterDelegate *delegate)
{
    m_delegate = delegate;
    if (!m_delegate)
        return;
    // The queue is taken out of the member before the loop, so it is already empty whenever the
    // delegate runs; each response gets a completion that does nothing.
    auto queued = std::exchange(m_queuedResponses, {});
    for (const auto &response : queued)
        m_delegate->didReceive(response, [] {});
}

NotificationAuthorizationStatus NotificationCenter::authorizationStatus() const
{
    const int stored = m_settings.value(statusKey, 0).toInt();
    // Any stored value outside 0 to 2 reads as not determined, as does a missing key (default 0).
    return stored >= 0 && stored <= 2 ? NotificationAuthorizationStatus(stored)
                                      : NotificationAuthorizationStatus::NotDetermined;
}

QUrl NotificationCenter::settingsPageUrl()
{
    return QUrl(u"app-settings:notifications"_s);
}

bool NotificationCenter::storeStatus(NotificationAuthorizationStatus status)
{
    // This comparison must come before the write, because authorizationStatus() reads the file and
    // would see the new value afterwards.
    const bool changed = status != authorizationStatus();
    const bool kept = m_settings.setValue(statusKey, int(status));
    // Also when nothing was kept: a switch the user flipped goes back to the kept status.
    if (changed || !kept)
        Q_EMIT authorizationStatusChanged();
    return kept;
}

void NotificationCenter::openSettingsPage()
{
    if (m_settingsPageOpen)
        return;
    m_settingsPageOpen = true;
    Q_EMIT settingsPageVisibleChanged();
}

bool NotificationCenter::setNotificationsAllowed(bool allowed)
{
    return storeStatus(allowed ? NotificationAuthorizationStatus::Authorized : NotificationAuthorizationStatus::Denied);
}

void NotificationCenter::closeSettingsPage()
{
    if (!m_settingsPageOpen)
        return;
    m_settingsPageOpen = false;
    Q_EMIT settingsPageVisibleChanged();
    Q_EMIT settingsPageClosed();
}

QCoro::Task<bool> NotificationCenter::requestAuthorization()
{
    const auto current = authorizationStatus();
    if (current != NotificationAuthorizationStatus::NotDetermined)
        co_return current == NotificationAuthorizationStatus::Authorized;
    QPointer self(this);
    // A second caller while the prompt is open shares that prompt: it is not reopened, and both
    // callers wait for the same answer.
    if (!m_promptOpen) {
        m_promptOpen = true;
        Q_EMIT authorizationPromptVisibleChanged();
    }
    // Resumes when answerAuthorizationPrompt() emits the answer, which it does only after trying
    // to store the status.
    const bool allowed = co_await qCoro(this, &NotificationCenter::authorizationPromptAnswered);
    // The centre may be destroyed while this is suspended; in that case the request answers false
    // without touching any members.
    if (!self)
        co_return false;
    // The status is stored before the answer is emitted, so a status that is still undetermined
    // here means the store failed.
    if (authorizationStatus() == NotificationAuthorizationStatus::NotDetermined)
        throw ServiceError(u"The notification permission could not be kept."_s);
    co_return allowed;
}

void NotificationCenter::answerAuthorizationPrompt(bool allow)
{
    if (!m_promptOpen)
        return;
    m_promptOpen = false;
    storeStatus(allow ? NotificationAuthorizationStatus::Authorized : NotificationAuthorizationStatus::Denied);
    Q_EMIT authorizationPromptVisibleChanged();
    Q_EMIT authorizationPromptAnswered(allow);
}

void NotificationCenter::getAuthorizationStatus(std::function<void(NotificationAuthorizationStatus)> completion)
{
    const auto status = authorizationStatus();
    // The status is read now, at call time, and handed over on the next pass of the event loop.
    QTimer::singleShot(0, this, [completion = std::move(completion), status] { completion(status); });
}

void NotificationCenter::deliver(const UserNotification &notification, bool appInFront)
{
    if (!appInFront || !m_delegate) {
        m_delivered.push_back(notification);
        return;
    }
    QPointer self(this);
    // The delegate may answer later. The notification is captured by value, and the guarded self
    // drops the answer if the centre is gone.
    m_delegate->willPresent(notification, [self, notification](PresentationOptions options) {
        if (!self)
            return;
        // List and Banner are independent: a notification can be listed, shown as a banner, both
        // or neither. Sound and Badge have no effect here.
        if (options.testFlag(PresentationOption::List))
            self->m_delivered.push_back(notification);
        if (options.testFlag(PresentationOption::Banner)) {
            self->m_banner = notification;
            Q_EMIT self->bannerChanged();
        }
    });
}

void NotificationCenter::open(const UserNotification &notification, const QString &actionIdentifier)
{
    // Removed by identifier, so every delivered entry with that identifier goes.
    std::erase_if(m_delivered, [&](const UserNotification &n) { return n.identifier == notification.identifier; });
    NotificationResponse response{notification, actionIdentifier};
    if (!m_delegate) {
        m_queuedResponses.push_back(std::move(response));
        return;
    }
    m_delegate->didReceive(response, [] {});
}

void NotificationCenter::tapBanner()
{
    if (!m_banner)
        return;
    // The banner is cleared and announced before open() runs, so the delegate sees no banner while
    // it handles the tap.
    const UserNotification notification = *std::exchange(m_banner, std::nullopt);
    Q_EMIT bannerChanged();
    open(notification);
}

void NotificationCenter::dismissBanner()
{
    if (!m_banner)
        return;
    m_banner.reset();
    Q_EMIT bannerChanged();
}
