pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brivel.UI

/// The popup a presentation of the kit is drawn in (a sheet, a full-screen cover, the photo
/// picker, the notification settings page): on the window's overlay, with a PressBarrier behind
/// its content. `present()` opens it on the window's PresentationContext for `presentation`, at
/// z 100 + its level; only the top one is modal and, with `closesOnOutside`, closed by Escape or
/// a press outside. A popup that is never presented (the settings page) sets its own z and
/// visibility and is kept by no context.
Popup {
    id: popup

    /// The object the context keeps open: the sheet, cover or picker this popup draws.
    property QtObject presentation: null
    /// The presentation's window context (`Presentation.context` of the presentation's item; a
    /// popup has none of its own); null while it is in no window.
    property PresentationContext context: null
    /// True for a full-screen cover, which hides what lies below it.
    property bool hidesBelow: false
    /// Escape and a press outside close it while it is on top.
    property bool closesOnOutside: false
    /// Fill behind the content; transparent draws none.
    property color fill: "transparent"
    /// Radius of the fill's upper corners; the lower ones stay square (a card meeting the
    /// window's bottom edge).
    property real cornerRadius: 0
    /// The dimming over what lies below, while `dim` is set.
    property color dimColor: "transparent"
    /// Level among the window's presentations while presented; 0 when closed.
    readonly property int level: _level
    /// True while it is the window's top presentation.
    readonly property bool top: _level > 0 && context !== null && context.depth === _level

    /// The level is set and the popup is about to open: the presentation prepares its content.
    signal presenting()
    /// It must close: Escape or a press outside closed the popup, or the context closed it (one
    /// below it closed). The presentation turns its state false and calls withdraw().
    signal closeRequested()

    /// Opens above the window's other presentations; false while there is no context.
    function present() {
        if (_level > 0)
            return true
        if (!context)
            return false
        _level = context.open(presentation, hidesBelow)
        z = 100 + _level
        presenting()
        open()
        return true
    }
    /// Closes it, with the presentations opened above it; false when it was not presented.
    function withdraw() {
        if (_level === 0)
            return false
        const presentedIn = context
        _level = 0
        if (presentedIn)
            presentedIn.close(presentation)
        close()
        return true
    }

    property int _level: 0

    parent: Overlay.overlay
    padding: 0
    focus: true
    // Only the top presentation is modal: a modal popup below another keeps wheel events from
    // reaching the one above (Qt 6.4), and the top one blocks everything below it anyway.
    modal: top
    closePolicy: closesOnOutside && top ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose
    onAboutToHide: if (_level > 0) closeRequested()

    Overlay.modal: Rectangle { color: popup.dimColor }
    Overlay.modeless: Rectangle { color: popup.dimColor }

    background: Rectangle {
        color: popup.fill
        radius: popup.cornerRadius
        PressBarrier { anchors.fill: parent }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }
    }

    Connections {
        target: popup.context
        function onPresentationsChanged() {
            if (popup._level > 0 && !popup.context.isOpen(popup.presentation))
                popup.closeRequested()
        }
    }
}
