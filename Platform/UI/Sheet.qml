pragma ComponentBehavior: Bound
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
    property color color: look.secondaryGroupedBackground
    readonly property int level: popup.level
    readonly property bool showing: popup.level > 0
    readonly property var contentObject: _contentObject

    signal dismissed()

    function present(properties) {
        if (properties !== undefined)
            contentProperties = properties
        isPresented = true
    }
    function dismiss() { isPresented = false }

    property var _contentObject: null

    function _sync() {
        if (isPresented && popup.level === 0) {
            popup.present()
        } else if (!isPresented && popup.level > 0) {
            popup.withdraw()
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
    Component.onCompleted: _sync()

    SystemLook {
        id: look
        dark: sheet.Presentation.colorScheme === "dark"
    }

    PresentationPopup {
        id: popup
        objectName: "sheetPopup"
        presentation: sheet
        context: sheet.Presentation.context
        onContextChanged: sheet._sync()
        onPresenting: sheet._makeContent()
        onCloseRequested: sheet.isPresented = false
        // A phone's column on a wide window.
        width: parent ? Math.min(parent.width, sheet.Presentation.maximumContentWidth) : 0
        x: parent ? Math.round((parent.width - width) / 2) : 0
        height: parent ? Math.round(parent.height * sheet.fraction) : 0
        y: parent ? parent.height - height : 0
        dim: true
        dimColor: look.dimming
        closesOnOutside: true
        fill: sheet.color
        cornerRadius: 12
        onClosed: {
            if (!sheet.isPresented && sheet._contentObject) {
                sheet._contentObject.destroy()
                sheet._contentObject = null
            }
        }

        enter: Transition {
            NumberAnimation { property: "y"; from: popup.parent.height; to: popup.parent.height - popup.height; duration: 300; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "y"; to: popup.parent.height; duration: 250; easing.type: Easing.InCubic }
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
                color: look.handle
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
