/*
 * Walks a window's item tree to tell what is visible and what a press would reach. topAt()
 * descends from the content item, tries children top-most first, handles the overlay and popups
 * apart, and returns the deepest item that takes input. visibleRect() cuts an item's scene
 * rectangle by its clipping ancestors and the window, while collect() gathers matching items in
 * painting order. The public checks compare the hit at an item's visible centre with the item's
 * ancestry or its popup.
 */
#include "Platform/UI/ItemProbe.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

#include <algorithm>

namespace ItemProbe {

namespace {

/// Children in painting order: by z, then in the order they were added.
QList<QQuickItem *> paintOrder(const QQuickItem *item)
{
    QList<QQuickItem *> children = item->childItems();
    // The sort is stable, so children with equal z keep their child order: z values 0, 1, 0 paint
    // as first, third, second.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

// Opacity 0 counts as hidden even though isVisible() stays true.
bool hidden(const QQuickItem *item) { return !item->isVisible() || item->opacity() <= 0.0; }

bool takesInput(const QQuickItem *item)
{
    if (!item->isEnabled())
        return false;
    if (item->acceptedMouseButtons() != Qt::NoButton || item->acceptTouchEvents())
        return true;
    if (item->inherits("QQuickPopupItem"))
        return true;
    const QObjectList &children = item->children();
    return std::any_of(children.cbegin(), children.cend(), [](const QObject *child) {
        // Pointer handlers are QObject children, not child items, so they are found through
        // children(); a disabled handler does not count.
        return child->inherits("QQuickPointerHandler") && child->property("enabled").toBool();
    });
}

// Declared ahead because topAt() and topAtOverlay() call each other.
QQuickItem *topAt(QQuickItem *item, QPointF scenePoint);

/// The window's overlay takes no press itself: a popup's item takes those inside it, and a
/// visible modal popup blocks those outside it (its item stands for it then).
QQuickItem *topAtOverlay(QQuickItem *overlay, QPointF scenePoint)
{
    const QList<QQuickItem *> children = paintOrder(overlay);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem *child = *it;
        if (hidden(child) || !child->inherits("QQuickPopupItem"))
            continue;
        if (QQuickItem *hit = topAt(child, scenePoint))
            return hit;
        const QObject *popup = child->parent();
        // A modal popup without a hit inside still takes the press, so nothing beneath it, overlay
        // or content, is reported.
        if (popup && popup->property("modal").toBool())
            return child;
    }
    return nullptr;
}

QQuickItem *topAt(QQuickItem *item, QPointF scenePoint)
{
    if (hidden(item))
        return nullptr;
    if (item->inherits("QQuickOverlay"))
        return topAtOverlay(item, scenePoint);
    const QPointF local = item->mapFromScene(scenePoint);
    const bool inside = item->contains(local);
    // Only a clipping item cuts off points outside it; an unclipped item's children are still
    // searched, since they may extend beyond it.
    if (item->clip() && !inside)
        return nullptr;
    const QList<QQuickItem *> children = paintOrder(item);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem *hit = topAt(*it, scenePoint))
            return hit;
    }
    // The item itself is the hit only when no child claims the point and the point lies inside it.
    return inside && takesInput(item) ? item : nullptr;
}

void collect(QQuickItem *item, const QString &text, const QString &name, QList<QQuickItem *> &out)
{
    if (hidden(item))
        return;
    bool match = false;
    // A name takes priority over text; a null text selects any item with non-empty text, which is
    // the visibleTexts() mode.
    if (!name.isEmpty())
        match = item->objectName() == name;
    else if (text.isNull())
        match = !item->property("text").toString().isEmpty();
    else
        match = item->property("text").toString() == text;
    // An item that matches but has no visible area, for example clipped away, is skipped while its
    // children are still searched.
    if (match && !visibleRect(item).isEmpty())
        out.append(item);
    for (QQuickItem *child : paintOrder(item))
        collect(child, text, name, out);
}

/// The popup an item is shown in (its popup's own item), or null for the window's content.
const QQuickItem *layerOf(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (at->inherits("QQuickPopupItem"))
            return at;
    }
    return nullptr;
}

} // namespace

QRectF visibleRect(const QQuickItem *item)
{
    if (!item || !item->window())
        return {};
    QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (hidden(at))
            return {};
        // An item's own clip does not cut itself; only the clip rectangles of its ancestors do.
        if (at != item && at->clip())
            rect &= at->mapRectToScene(at->clipRect());
    }
    const QQuickWindow *window = item->window();
    // Cutting by the window's bounds leaves an item that lies entirely off-screen with an empty
    // rectangle.
    return rect & QRectF(0, 0, window->width(), window->height());
}

QQuickItem *topInputItemAt(QQuickWindow *window, QPointF point)
{
    return window ? topAt(window->contentItem(), point) : nullptr;
}

bool receivesInputAtCentre(QQuickItem *item)
{
    const QRectF rect = visibleRect(item);
    if (rect.isEmpty())
        return false;
    const QQuickItem *hit = topInputItemAt(item->window(), rect.center());
    // Ancestry counts in both directions, so a press at a label's centre that reaches its button
    // passes for either one.
    return hit && (hit == item || item->isAncestorOf(hit) || hit->isAncestorOf(item));
}

bool isUncovered(QQuickItem *item)
{
    const QRectF rect = visibleRect(item);
    if (rect.isEmpty())
        return false;
    const QQuickItem *hit = topInputItemAt(item->window(), rect.center());
    // A null hit, where nothing at the centre takes input, counts as uncovered; content items all
    // share the null layer.
    return !hit || layerOf(hit) == layerOf(item);
}

QList<QQuickItem *> findVisible(QQuickWindow *window, const QString &text, const QString &name)
{
    QList<QQuickItem *> found;
    if (!window)
        return found;
    // A null text becomes empty here, so findVisible() never uses the any-text mode and instead
    // matches items whose text is empty.
    collect(window->contentItem(), text.isNull() ? QStringLiteral("") : text, name, found);
    // collect() returns painting order, bottom first; reversing it puts the top-most item first.
    std::reverse(found.begin(), found.end());
    return found;
}

QList<QQuickItem *> visibleTexts(QQuickWindow *window)
{
    QList<QQuickItem *> found;
    if (window)
        collect(window->contentItem(), QString(), QString(), found);
    return found;
}

QStringList describe(const QQuickItem *item)
{
    QStringList chain;
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        QString entry = QString::fromLatin1(at->metaObject()->className());
        if (!at->objectName().isEmpty())
            entry += u'#' + at->objectName();
        else if (at->inherits("QQuickPopupItem") && at->parent())
            entry += u'#' + at->parent()->objectName() + u'(' + QString::fromLatin1(at->parent()->metaObject()->className()) + u')';
        chain.append(entry);
    }
    return chain;
}

} // namespace ItemProbe
