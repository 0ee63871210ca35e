#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QQuickItem;
class QQuickWindow;

/// What a window shows and where input goes, read from its item tree: for tests that drive the
/// app as a user does, and for the probe that tells them where to click.
namespace ItemProbe {

/// The part of `item` that can be seen, in window coordinates: its rectangle cut by every
/// clipping ancestor; empty when it or an ancestor is hidden or fully transparent.
[[nodiscard]] QRectF visibleRect(const QQuickItem *item);

/// The item that a press at `point` (window coordinates) reaches first: the top-most visible item
/// under it, in painting order, that takes pointer input (mouse buttons, touch, a pointer
/// handler, or a popup's own item, which blocks what lies below). Null when none does.
[[nodiscard]] QQuickItem *topInputItemAt(QQuickWindow *window, QPointF point);

/// True when a press at the centre of `item`'s visible part reaches `item`, an item inside it,
/// or an item that holds it (a button holding its label).
[[nodiscard]] bool receivesInputAtCentre(QQuickItem *item);

/// True when what a press at the centre of `item`'s visible part reaches lies in the same layer
/// as `item` (the window's content, or the same popup): nothing presented above covers it.
[[nodiscard]] bool isUncovered(QQuickItem *item);

/// The visible items of `window` whose `text` property equals `text` (or, with `name` set,
/// whose objectName equals `name`), top-most first.
[[nodiscard]] QList<QQuickItem *> findVisible(QQuickWindow *window, const QString &text, const QString &name = {});

/// Every non-empty text shown in `window` (the `text` of visible items), in painting order.
[[nodiscard]] QList<QQuickItem *> visibleTexts(QQuickWindow *window);

/// A short description of `item` and its ancestors, "Class#objectName" each, innermost first.
[[nodiscard]] QStringList describe(const QQuickItem *item);

} // namespace ItemProbe
