/*
 * Gives each QML item or window an attached object that follows the PresentationContext of the
 * window it is shown in. It forwards that context's values and change signals. resolve() runs at
 * construction and on each windowChanged of an item. When the context changes, resolve() swaps its
 * forwarding connections and re-emits every notify signal, so bindings read the new values. While
 * there is no context, the getters answer 0, null or "light".
 */
#include "Platform/UI/Presentation.h"

#include "Platform/UI/BarAppearance.h"
#include "Platform/UI/PresentationContext.h"
#include "Platform/UI/SafeArea.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

Presentation::Presentation(QObject *attachee)
    : QObject(attachee)
    , m_attachee(attachee)
{
    // A window as attachee has no windowChanged, so it is resolved only here.
    if (auto *item = qobject_cast<QQuickItem *>(attachee))
        connect(item, &QQuickItem::windowChanged, this, &Presentation::resolve);
    resolve();
}

Presentation *Presentation::qmlAttachedProperties(QObject *object)
{
    return new Presentation(object);
}

void Presentation::resolve()
{
    QQuickWindow *window = nullptr;
    if (auto *item = qobject_cast<QQuickItem *>(m_attachee))
        window = item->window();
    else
        window = qobject_cast<QQuickWindow *>(m_attachee);
    PresentationContext *context = PresentationContext::of(window);
    // Runs on every resolve, even for an unchanged context; ensureAlertHost returns at once for a
    // null engine or one it already has.
    if (context)
        context->ensureAlertHost(qmlEngine(m_attachee));
    if (context == m_context)
        return;
    // Drops the old context's forwarding, so a window the item left no longer drives these
    // signals.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_context = context;
    if (context) {
        m_connections = {
            connect(context, &PresentationContext::alertsChanged, this, &Presentation::alertsChanged),
            connect(context, &PresentationContext::presentationsChanged, this, &Presentation::presentationsChanged),
            connect(context->safeArea(), &SafeArea::changed, this, &Presentation::safeAreaChanged),
            connect(context, &PresentationContext::colorSchemeChanged, this, &Presentation::colorSchemeChanged),
        };
    }
    // Every value may differ under the new context, so each notify signal fires, not only
    // contextChanged.
    Q_EMIT contextChanged();
    Q_EMIT alertsChanged();
    Q_EMIT presentationsChanged();
    Q_EMIT safeAreaChanged();
    Q_EMIT colorSchemeChanged();
}

AlertQueue *Presentation::alerts() const
{
    return m_context ? m_context->alerts() : nullptr;
}

int Presentation::topCoverLevel() const
{
    return m_context ? m_context->topCoverLevel() : 0;
}

qreal Presentation::safeAreaTop() const
{
    return m_context ? m_context->safeArea()->top() : 0;
}

qreal Presentation::safeAreaBottom() const
{
    return m_context ? m_context->safeArea()->bottom() : 0;
}

qreal Presentation::tabBarInset() const
{
    return m_context ? m_context->safeArea()->tabBar() : 0;
}

QString Presentation::colorScheme() const
{
    // Matches the context's own default, so a binding sees no change when a context appears with
    // its default scheme.
    return m_context ? m_context->colorScheme() : QStringLiteral("light");
}

BarAppearance *Presentation::navigationBar() const
{
    return BarAppearance::navigationBar();
}

BarAppearance *Presentation::tabBar() const
{
    return BarAppearance::tabBar();
}
