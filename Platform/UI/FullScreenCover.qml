import QtQuick
import Brivel.UI
import QtQuick.Controls

/// A full-screen cover: slides up over everything the window shows (the tab bar included), with
/// a navigation stack of its own whose root screen is `content`. Covers stack: one presented from
/// inside a cover lies above it. Closing a cover closes those opened above it.
///
/// `isPresented` is the cover's state: set it to present or close; it turns false whenever the
/// cover closes, however it closes (its root screen's dismiss(), a cover below closing, ...).
Item {
    id: cover

    property bool isPresented: false
    /// The root screen of the cover's stack, made anew on every presentation: a Component, or the
    /// address of its QML file, which then loads only when the cover is first presented.
    property var content: null
    /// Initial properties of the root screen.
    property var contentProperties: ({})
    /// Level among the window's presentations while presented; 0 when closed.
    readonly property int level: _level
    /// True from the start of presentation to the start of closing.
    readonly property bool showing: _level > 0
    /// The stack inside the cover while it exists.
    readonly property var navigation: loader.item

    signal dismissed()

    /// Presents the cover with the root screen's properties.
    function present(properties) {
        if (properties !== undefined)
            contentProperties = properties
        isPresented = true
    }
    function dismiss() { isPresented = false }

    property int _level: 0
    property bool _fresh: true
    readonly property var _context: cover.Presentation.context
    // Only the top presentation is modal: a modal popup below another keeps wheel events from
    // reaching the one above (Qt 6.4), and the top one blocks everything below it anyway.
    readonly property bool _top: _level > 0 && _context !== null && _context.depth === _level

    function _sync() {
        if (isPresented && _level === 0) {
            if (!_context)
                return
            _level = _context.open(cover, true)
            popup.z = 100 + _level
            if (loader.item) {
                // Presented again while still sliding out: start from a fresh root screen.
                _fresh = false
                _fresh = true
            }
            popup.open()
        } else if (!isPresented && _level > 0) {
            const context = _context
            _level = 0
            if (context)
                context.close(cover)
            popup.close()
            dismissed()
        }
    }

    onIsPresentedChanged: _sync()
    on_ContextChanged: _sync()
    Component.onCompleted: _sync()

    Connections {
        target: cover._context
        function onPresentationsChanged() {
            if (cover._level > 0 && !cover._context.isOpen(cover))
                cover.isPresented = false
        }
    }

    Popup {
        id: popup
        objectName: "coverPopup"
        parent: Overlay.overlay
        x: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: cover._top
        dim: false
        focus: true
        closePolicy: Popup.NoAutoClose
        background: PressBarrier {}
        onAboutToHide: if (cover.isPresented) cover.isPresented = false
        // The keys go to the screen shown, on every presentation, unless something opened above
        // it while it slid in (a picker, an alert) has them now.
        onOpened: {
            const stack = loader.item
            if (popup.activeFocus && stack && stack.currentItem)
                stack.currentItem.forceActiveFocus(Qt.PopupFocusReason)
        }

        enter: Transition {
            NumberAnimation { property: "y"; from: popup.height; to: 0; duration: 350; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "y"; from: 0; to: popup.height; duration: 300; easing.type: Easing.InCubic }
        }

        contentItem: Item {
            Loader {
                id: loader
                anchors.fill: parent
                focus: true
                active: popup.visible && cover._fresh
                // Reads this file's ids unbound: the kit makes components elsewhere, so no ComponentBehavior: Bound.
                // qmllint disable unqualified
                sourceComponent: NavigationStack {
                    focus: true
                    presentation: cover
                    active: cover.showing
                    rootComponent: cover.content
                    rootProperties: cover.contentProperties
                }
                // qmllint enable unqualified
            }
        }
    }
}
