#include "Platform/UI/MarginWheelArea.h"

#include <QCoreApplication>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <queue>

namespace {

// Flickable.flickableDirection's values.
constexpr int AutoFlickDirection = 0x0;
constexpr int VerticalFlick = 0x2;
constexpr int AutoFlickIfNeeded = 0xc;

/// Whether `item` is a Flickable that a vertical wheel step moves, as Flickable itself decides.
bool scrollsVertically(const QQuickItem *item)
{
    if (!item->inherits("QQuickFlickable") || !item->property("interactive").toBool())
        return false;
    const int direction = item->property("flickableDirection").toInt();
    const qreal contentHeight = item->property("contentHeight").toReal();
    if ((direction & AutoFlickIfNeeded) == AutoFlickIfNeeded && contentHeight > item->height())
        return true;
    if (direction == AutoFlickDirection)
        return std::floor(std::abs(contentHeight - item->height())) > 0;
    return (direction & VerticalFlick) != 0;
}

} // namespace

MarginWheelArea::MarginWheelArea(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void MarginWheelArea::setColumn(QQuickItem *column)
{
    if (m_column == column)
        return;
    m_column = column;
    Q_EMIT columnChanged();
}

QQuickItem *MarginWheelArea::scrollerAt(QPointF scenePoint) const
{
    if (!m_column || !m_column->isVisible())
        return nullptr;
    const QRectF column = m_column->mapRectToScene(m_column->boundingRect());
    // Breadth first: the outermost scroll is the screen's own, whatever scrolls inside it.
    std::queue<QQuickItem *> pending;
    pending.push(m_column);
    while (!pending.empty()) {
        QQuickItem *item = pending.front();
        pending.pop();
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible() || !child->isEnabled())
                continue;
            if (scrollsVertically(child)) {
                const QRectF area = child->mapRectToScene(child->boundingRect());
                // A page slid out of the column (a pager's neighbour) is not the one shown.
                if (scenePoint.y() >= area.top() && scenePoint.y() < area.bottom() && area.intersects(column))
                    return area.contains(scenePoint) ? nullptr : child;
            }
            pending.push(child);
        }
    }
    return nullptr;
}

void MarginWheelArea::wheelEvent(QWheelEvent *event)
{
    QQuickItem *target = scrollerAt(event->scenePosition());
    if (!target) {
        event->ignore();
        return;
    }
    // As over the nearest point of the content at the same height.
    const QPointF local = target->mapFromScene(event->scenePosition());
    const QPointF position(std::clamp(local.x(), 0.0, std::max(0.0, target->width() - 1)), local.y());
    QWheelEvent forwarded(position, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                          event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source(),
                          event->pointingDevice());
    forwarded.setTimestamp(event->timestamp());
    forwarded.setAccepted(false);
    QCoreApplication::sendEvent(target, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}
