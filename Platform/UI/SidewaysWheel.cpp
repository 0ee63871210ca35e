/*
 * Turns vertical wheel steps over a sideways strip into horizontal ones. While enabled, the
 * attached object filters its item's events, resends the step as a horizontal wheel event to the
 * same item, and consumes the original only when the item accepted that copy.
 */
#include "Platform/UI/SidewaysWheel.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QWheelEvent>

#include <cstdlib>

SidewaysWheel::SidewaysWheel(QObject *attachee)
    : QObject(attachee)
    , m_strip(qobject_cast<QQuickItem *>(attachee))
{
}

SidewaysWheel *SidewaysWheel::qmlAttachedProperties(QObject *object)
{
    return new SidewaysWheel(object);
}

void SidewaysWheel::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (m_strip) {
        if (enabled)
            m_strip->installEventFilter(this);
        else
            m_strip->removeEventFilter(this);
    }
    Q_EMIT enabledChanged();
}

bool SidewaysWheel::eventFilter(QObject *watched, QEvent *event)
{
    // m_sending keeps the filter from catching the copy it sends, which passes through this same
    // filter.
    if (event->type() != QEvent::Wheel || m_sending || watched != m_strip)
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    const QPoint angle = wheel->angleDelta();
    if (std::abs(angle.y()) <= std::abs(angle.x()))
        return false;
    // The same step along the strip: wheel down (a negative delta) towards its end.
    QWheelEvent sideways(wheel->position(), wheel->globalPosition(), QPoint(wheel->pixelDelta().y(), 0),
                         QPoint(angle.y(), 0), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                         wheel->inverted(), wheel->source(), wheel->pointingDevice());
    sideways.setTimestamp(wheel->timestamp());
    // The copy starts unaccepted, so its acceptance afterwards shows that the strip took the step.
    sideways.setAccepted(false);
    m_sending = true;
    QCoreApplication::sendEvent(m_strip, &sideways);
    m_sending = false;
    if (!sideways.isAccepted())
        return false;
    wheel->accept();
    return true;
}
