#include "Platform/UI/KeyboardNavigation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {

bool isReturn(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool isPlain(const QKeyEvent *event)
{
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isTemplateButton(const QQuickItem *item)
{
    return item && item->inherits("QQuickAbstractButton");
}

// The kit's and the screens' own items that click: a bar button, a card, a chip, a tab.
bool clicks(const QQuickItem *item)
{
    return item && item->metaObject()->indexOfSignal("clicked()") >= 0;
}

} // namespace

KeyboardNavigation::KeyboardNavigation(QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    window->installEventFilter(this);
}

void KeyboardNavigation::setFocusVisible(bool visible)
{
    if (m_focusVisible == visible)
        return;
    m_focusVisible = visible;
    Q_EMIT focusVisibleChanged();
}

bool KeyboardNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            setFocusVisible(true);
        return press(key);
    }
    case QEvent::KeyRelease:
        return release(static_cast<QKeyEvent *>(event));
    // The release too: on X a pointer's press may pass the window's filters (seen with Xvfb's
    // test pointer), its release does not.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
        setFocusVisible(false);
        return false;
    default:
        return false;
    }
}

// A focused button takes Return first (an alert's or the picker's buttons answer it themselves);
// else Return presses it as Space does, and an item that clicks without taking Space (a card)
// clicks on the release. The keys go to the button itself, not up its parents: a popup around it
// takes every key.
bool KeyboardNavigation::press(QKeyEvent *event)
{
    const bool space = event->key() == Qt::Key_Space;
    if ((!space && !isReturn(event)) || !isPlain(event))
        return false;
    QQuickItem *focused = m_window->activeFocusItem();
    const bool templateButton = isTemplateButton(focused);
    if ((space && templateButton) || (!templateButton && !clicks(focused)))
        return false;
    event->setAccepted(false);
    QCoreApplication::sendEvent(focused, event);
    if (event->isAccepted())
        return true;
    bool asSpace = false;
    if (!space) {
        QKeyEvent spacePress(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s, event->isAutoRepeat());
        spacePress.setAccepted(false);
        QCoreApplication::sendEvent(focused, &spacePress);
        asSpace = spacePress.isAccepted();
    }
    if ((templateButton && !asSpace) || event->isAutoRepeat())
        return true;
    m_held = focused;
    m_heldKey = event->key();
    m_heldAsSpace = asSpace;
    return true;
}

bool KeyboardNavigation::release(QKeyEvent *event)
{
    if (!m_held || event->key() != m_heldKey)
        return false;
    if (event->isAutoRepeat())
        return true;
    QPointer<QQuickItem> held = m_held;
    m_held = nullptr;
    if (m_heldAsSpace) {
        if (held) {
            QKeyEvent spaceRelease(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, u" "_s);
            QCoreApplication::sendEvent(held, &spaceRelease);
        }
    } else if (held && held->isEnabled() && held->hasActiveFocus()) {
        QMetaObject::invokeMethod(held, "clicked");
    }
    return true;
}
