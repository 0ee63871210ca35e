import QtQuick
import Brivel.UI
import QtQuick.Controls

/// A sheet: a card rising from the bottom to `fraction` of the window's height over a dimmed
/// window, closed by a tap outside, Escape, a drag down or its content's dismiss(). It does not
/// hide what lies below it (those screens stay on screen). `content` is made anew on every
/// presentation; an AppScreen there gets this sheet as its `presentation`.
///
/// `isPresented` is the sheet's state and turns false whenever it closes.
Item {
    id: sheet

    property bool isPresented: false
    property Component content: null
    property var contentProperties: ({})
    /// Height of the card as a fraction of the window's height.
    property real fraction: 0.5
    /// The drag handle at the top of the card.
    property bool showsHandle: true
    /// Fill of the card; follows the window's colour scheme unless set.
    property color color: sheet.Presentation.colorScheme === "dark" ? "#1c1c1e" : "#ffffff"
    readonly property int level: _level
    readonly property bool showing: _level > 0
    readonly property var contentObject: _contentObject

    signal dismissed()

    function present(properties) {
        if (properties !== undefined)
            contentProperties = properties
        isPresented = true
    }
    function dismiss() { isPresented = false }

    property int _level: 0
    property var _contentObject: null
    readonly property var _context: sheet.Presentation.context
    // Only the top presentation is modal: a modal popup below another keeps wheel events from
    // reaching the one above (Qt 6.4), and the top one blocks everything below it anyway.
    readonly property bool _top: _level > 0 && _context !== null && _context.depth === _level

    function _sync() {
        if (isPresented && _level === 0) {
            if (!_context)
                return
            _level = _context.open(sheet, false)
            popup.z = 100 + _level
            _makeContent()
            popup.open()
        } else if (!isPresented && _level > 0) {
            const context = _context
            _level = 0
            if (context)
                context.close(sheet)
            popup.close()
            dismissed()
        }
    }

    function _makeContent() {
        if (_contentObject)
            _contentObject.destroy()
        _contentObject = null
        if (!content)
            return
        const object = content.createObject(holder, contentProperties)
        if (!object)
            return
        if ("presentation" in object)
            object.presentation = sheet
        object.anchors.fill = holder
        _contentObject = object
    }

    onIsPresentedChanged: _sync()
    on_ContextChanged: _sync()
    Component.onCompleted: _sync()

    Connections {
        target: sheet._context
        function onPresentationsChanged() {
            if (sheet._level > 0 && !sheet._context.isOpen(sheet))
                sheet.isPresented = false
        }
    }

    Popup {
        id: popup
        objectName: "sheetPopup"
        parent: Overlay.overlay
        // A phone's column on a wide window.
        width: parent ? Math.min(parent.width, sheet.Presentation.maximumContentWidth) : 0
        x: parent ? Math.round((parent.width - width) / 2) : 0
        height: parent ? Math.round(parent.height * sheet.fraction) : 0
        y: parent ? parent.height - height : 0
        padding: 0
        modal: sheet._top
        dim: true
        focus: true
        closePolicy: sheet._top ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose
        onAboutToHide: if (sheet.isPresented) sheet.isPresented = false
        onClosed: {
            if (!sheet.isPresented && sheet._contentObject) {
                sheet._contentObject.destroy()
                sheet._contentObject = null
            }
        }

        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
        Overlay.modeless: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }

        enter: Transition {
            NumberAnimation { property: "y"; from: popup.parent.height; to: popup.parent.height - popup.height; duration: 300; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "y"; to: popup.parent.height; duration: 250; easing.type: Easing.InCubic }
        }

        background: Rectangle {
            color: sheet.color
            radius: 12
            PressBarrier { anchors.fill: parent }
            // Square lower corners: the card meets the window's bottom edge.
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: parent.radius
                color: parent.color
            }
        }

        contentItem: Item {
            id: card
            transform: Translate { id: drag; y: 0 }

            Item {
                id: holder
                anchors.fill: parent
                anchors.topMargin: sheet.showsHandle ? 20 : 0
            }

            Rectangle {
                objectName: "sheetHandle"
                visible: sheet.showsHandle
                anchors.horizontalCenter: parent.horizontalCenter
                y: 6
                width: 36
                height: 5
                radius: 2.5
                color: sheet.Presentation.colorScheme === "dark" ? "#5a5a5e" : "#c4c4c7"
            }

            DragHandler {
                target: null
                xAxis.enabled: false
                onTranslationChanged: drag.y = Math.max(0, translation.y)
                onActiveChanged: {
                    if (active)
                        return
                    if (drag.y > card.height / 4)
                        sheet.dismiss()
                    drag.y = 0
                }
            }
        }
    }
}
