pragma ComponentBehavior: Bound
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
    readonly property int level: popup.level
    /// True from the start of presentation to the start of closing.
    readonly property bool showing: popup.level > 0
    /// The stack inside the cover while it exists.
    readonly property var navigation: _stack

    signal dismissed()

    /// Presents the cover with the root screen's properties.
    function present(properties) {
        if (properties !== undefined)
            contentProperties = properties
        isPresented = true
    }
    function dismiss() { isPresented = false }

    property bool _fresh: true
    property NavigationStack _stack: null

    function _sync() {
        if (isPresented && popup.level === 0) {
            popup.present()
        } else if (!isPresented && popup.level > 0) {
            popup.withdraw()
            dismissed()
        }
    }

    onIsPresentedChanged: _sync()
    Component.onCompleted: _sync()

    PresentationPopup {
        id: popup
        objectName: "coverPopup"
        presentation: cover
        context: cover.Presentation.context
        hidesBelow: true
        onContextChanged: cover._sync()
        onPresenting: {
            if (cover._stack) {
                // Presented again while still sliding out: start from a fresh root screen.
                cover._fresh = false
                cover._fresh = true
            }
        }
        onCloseRequested: cover.isPresented = false
        x: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        dim: false
        // The keys go to the screen shown, on every presentation, unless something opened above
        // it while it slid in (a picker, an alert) has them now.
        onOpened: {
            const stack = cover._stack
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
            FocusScope {
                anchors.fill: parent
                focus: true
                // The stack while the popup shows, made anew for a fresh presentation. A delegate
                // rather than a Loader's component: Qt 6.4's Loader makes no bound component.
                Repeater {
                    model: popup.visible && cover._fresh ? 1 : 0
                    onItemAdded: (index, item) => cover._stack = item as NavigationStack
                    onItemRemoved: (index, item) => {
                        if (cover._stack === item)
                            cover._stack = null
                    }
                    delegate: NavigationStack {
                        width: parent ? parent.width : 0
                        height: parent ? parent.height : 0
                        focus: true
                        presentation: cover
                        active: cover.showing
                        rootComponent: cover.content
                        rootProperties: cover.contentProperties
                    }
                }
            }
        }
    }
}
