#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QQuickItem;
class QQuickWindow;

/// A window's keys as on a desktop. Return and Enter that the focused button does not take itself
/// press it as Space does; an item of the app's own that clicks (a card with a `clicked()` signal
/// that Tab reaches) clicks on the release of Space, Return or Enter. The focus ring shows from a
/// Tab until the next press of the pointer.
class KeyboardNavigation : public QObject
{
    Q_OBJECT
public:
    /// Watches `window`'s input; owned by `parent`.
    KeyboardNavigation(QQuickWindow *window, QObject *parent);

    /// True from a Tab or Backtab until the next pointer press: the focused control shows its ring.
    [[nodiscard]] bool focusVisible() const { return m_focusVisible; }

Q_SIGNALS:
    void focusVisibleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setFocusVisible(bool visible);
    bool press(QKeyEvent *event);
    bool release(QKeyEvent *event);

    QQuickWindow *m_window;
    bool m_focusVisible = false;
    // What a key holds down until its release: a button pressed as with Space, or an item that
    // clicks then.
    QPointer<QQuickItem> m_held;
    int m_heldKey = 0;
    bool m_heldAsSpace = false;
};
