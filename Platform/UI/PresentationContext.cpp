/*
 * Keeps one window's stack of open presentations and makes its alert presenter. Entries hold weak
 * pointers, so a destroyed presentation leaves a null entry. Level counts skip null entries and
 * prune() removes them. A level is the 1-based position among live entries, and closing one
 * truncates the list at it. The alert presenter is made lazily: ensureAlertHost() records the
 * engine and watchAlerts() follows the current queue's currentChanged. alertWaiting() then queues
 * createAlertHost() once an alert is current, unless a host was registered or made.
 */
#include "Platform/UI/PresentationContext.h"

#include "Platform/UI/AlertQueue.h"
#include "Platform/UI/KeyboardNavigation.h"
#include "Platform/UI/SafeArea.h"
#include "Platform/UI/UiLog.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

PresentationContext::PresentationContext(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
    , m_ownAlerts(new AlertQueue(this))
    , m_alerts(m_ownAlerts)
    , m_safeArea(new SafeArea(this))
    , m_keys(new KeyboardNavigation(window, this))
{
    // of() finds the context by this name among the window's direct children, so later calls
    // return this object.
    setObjectName(u"brivelPresentationContext"_s);
    connect(m_keys, &KeyboardNavigation::focusVisibleChanged, this, &PresentationContext::focusVisibleChanged);
}

PresentationContext *PresentationContext::of(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    if (auto *existing = window->findChild<PresentationContext *>(u"brivelPresentationContext"_s,
                                                                  Qt::FindDirectChildrenOnly))
        return existing;
    // The constructor parents the context to the window, so the window owns it.
    return new PresentationContext(window);
}

bool PresentationContext::focusVisible() const
{
    return m_keys->focusVisible();
}

AlertQueue *PresentationContext::alerts() const
{
    // m_alerts is a QPointer: if a queue set from outside is destroyed, the own queue is used
    // again.
    return m_alerts ? m_alerts.data() : m_ownAlerts;
}

void PresentationContext::setAlerts(AlertQueue *queue)
{
    // Null restores the own queue.
    if (!queue)
        queue = m_ownAlerts;
    if (alerts() == queue)
        return;
    m_alerts = queue;
    // Moves the watch to the new queue, so an alert waiting there can still bring the host.
    watchAlerts();
    Q_EMIT alertsChanged();
}

void PresentationContext::setColorScheme(const QString &scheme)
{
    // The comparison is exact: "Dark" or "" become "light".
    const QString value = scheme == u"dark" ? u"dark"_s : u"light"_s;
    if (value == m_colorScheme)
        return;
    m_colorScheme = value;
    Q_EMIT colorSchemeChanged();
}

void PresentationContext::prune()
{
    m_entries.removeIf([](const Entry &e) { return e.presentation.isNull(); });
}

int PresentationContext::depth() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const Entry &e) { return !e.presentation.isNull(); }));
}

int PresentationContext::topCoverLevel() const
{
    // For entries [cover, sheet, destroyed, cover] the live levels are 1, 2, 3 and the result is
    // 3. If the last entry were a sheet, the result would be 1.
    int level = 0;
    int index = 0;
    for (const Entry &e : m_entries) {
        if (e.presentation.isNull())
            continue;
        ++index;
        if (e.hidesBelow)
            level = index;
    }
    return level;
}

int PresentationContext::open(QObject *presentation, bool hidesBelow)
{
    if (!presentation)
        return 0;
    prune();
    // An open presentation keeps its level; no duplicate entry is added.
    if (const int level = levelOf(presentation))
        return level;
    m_entries.append({presentation, hidesBelow});
    // UniqueConnection keeps a single destroyed connection when a presentation is closed and
    // opened again.
    connect(presentation, &QObject::destroyed, this, &PresentationContext::presentationDestroyed,
            Qt::UniqueConnection);
    Q_EMIT presentationsChanged();
    // After prune() the list holds no null entries, so its size is the new entry's level.
    return int(m_entries.size());
}

void PresentationContext::presentationDestroyed()
{
    prune();
    Q_EMIT presentationsChanged();
}

void PresentationContext::close(QObject *presentation)
{
    prune();
    const qsizetype at = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                      [presentation](const Entry &e) { return e.presentation == presentation; })
        - m_entries.cbegin();
    // at equals size() when the presentation is not open; nothing changes then.
    if (at >= m_entries.size())
        return;
    // Truncating drops the presentation and all above it: closing B in [A, B, C] leaves [A].
    m_entries.resize(at);
    Q_EMIT presentationsChanged();
}

bool PresentationContext::isOpen(QObject *presentation) const
{
    return levelOf(presentation) > 0;
}

int PresentationContext::levelOf(QObject *presentation) const
{
    int index = 0;
    for (const Entry &e : m_entries) {
        if (e.presentation.isNull())
            continue;
        ++index;
        if (e.presentation == presentation)
            return index;
    }
    return 0;
}

void PresentationContext::registerAlertHost(QQuickItem *host)
{
    // Replacing a host schedules the old one for deletion; registering the same host again keeps
    // it.
    if (m_alertHost && m_alertHost != host)
        m_alertHost->deleteLater();
    m_alertHost = host;
    // With a host in place, no presenter is to be made, so the queue is no longer watched.
    disconnect(m_alertsWatch);
    Q_EMIT alertHostChanged();
}

void PresentationContext::ensureAlertHost(QQmlEngine *engine)
{
    if (m_alertHost || !engine || m_engine == engine)
        return;
    m_engine = engine;
    watchAlerts();
}

void PresentationContext::watchAlerts()
{
    disconnect(m_alertsWatch);
    if (m_alertHost || !m_engine)
        return;
    m_alertsWatch = connect(alerts(), &AlertQueue::currentChanged, this, &PresentationContext::alertWaiting);
    alertWaiting();
}

void PresentationContext::alertWaiting()
{
    // m_hostPending keeps several currentChanged signals from queuing more than one creation.
    if (m_alertHost || m_hostPending || !m_engine || !alerts()->hasCurrent())
        return;
    // Made on the next turn of the event loop: an alert is often asked for while QML is still
    // building the object that asks.
    m_hostPending = true;
    QMetaObject::invokeMethod(
        this, [this] {
            m_hostPending = false;
            // Checked again, since a host may have been registered, the engine destroyed or the
            // alert cleared before the queued call runs.
            if (!m_alertHost && m_engine && alerts()->hasCurrent())
                createAlertHost(m_engine);
        },
        Qt::QueuedConnection);
}

void PresentationContext::createAlertHost(QQmlEngine *engine)
{
    QQmlComponent component(engine, QUrl(u"qrc:/qt/qml/Brivel/UI/AlertHost.qml"_s));
    // In the window before it completes, so it finds the overlay when it shows the waiting alert.
    QObject *object = component.beginCreate(engine->rootContext());
    auto *host = qobject_cast<QQuickItem *>(object);
    if (!host) {
        qCWarning(lcUi) << "cannot make the alert presenter:" << component.errorString();
        // The component made something that is not an item, or nothing; the object is discarded
        // and the watch stays for a later alert.
        delete object;
        return;
    }
    // Initial properties must be set between beginCreate and completeCreate.
    component.setInitialProperties(host, {{u"context"_s, QVariant::fromValue(this)}});
    // setParent makes the content item own the host; setParentItem puts it in the visual tree.
    host->setParent(m_window->contentItem());
    host->setParentItem(m_window->contentItem());
    component.completeCreate();
    m_alertHost = host;
    disconnect(m_alertsWatch);
    Q_EMIT alertHostChanged();
}
