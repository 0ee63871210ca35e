pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI
import QtQuick.Controls
import QtQuick.Templates as T

/// A pop-up menu of actions anchored at an item: `actions` holds {text, action, role, enabled};
/// choosing one closes the menu and calls its action; a tap outside closes it. Open it with
/// `openAt(item)`.
T.Popup {
    id: menu

    property var actions: []
    readonly property bool dark: menuBackground.Presentation.colorScheme === "dark"

    signal triggered(int index)

    SystemLook {
        id: look
        dark: menu.dark
    }

    /// Opens the menu below `item` (right-aligned to it when it lies in the right half).
    function openAt(item) {
        const p = item.mapToItem(menu.parent, 0, item.height + 4)
        const rightHalf = p.x + item.width / 2 > menu.parent.width / 2
        x = rightHalf ? p.x + item.width - width : p.x
        y = p.y
        open()
    }

    parent: Overlay.overlay
    z: 5000
    modal: true
    dim: false
    padding: 0
    implicitWidth: 250
    implicitHeight: contentItem.implicitHeight
    margins: 8
    focus: true

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
        NumberAnimation { property: "scale"; from: 0.9; to: 1; duration: 120; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }

    background: Rectangle {
        id: menuBackground
        radius: 13
        color: look.menuFill
        border.width: 1
        border.color: look.menuBorder
        PressBarrier { anchors.fill: parent }
    }

    contentItem: Column {
        Repeater {
            model: menu.actions
            delegate: AbstractButton {
                id: entry
                required property var modelData
                required property int index
                objectName: "menuAction" + index
                width: menu.width
                height: 44
                enabled: modelData.enabled === undefined || modelData.enabled
                text: modelData.text
                onClicked: {
                    menu.close()
                    // The model's copies lose their functions: call the action from the list.
                    const chosen = menu.actions[index]
                    if (chosen && typeof chosen.action === "function")
                        chosen.action()
                    menu.triggered(index)
                }
                background: Rectangle {
                    color: entry.down ? look.menuPressed : "transparent"
                    Rectangle {
                        visible: entry.index > 0
                        width: parent.width
                        height: 1
                        color: look.menuSeparator
                    }
                    FocusRing {
                        target: entry
                        anchors { fill: parent; margins: 3 }
                        border.color: look.accent
                    }
                }
                contentItem: Text {
                    leftPadding: 16
                    rightPadding: 16
                    text: entry.text
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: look.bodySize
                    opacity: entry.enabled ? 1 : 0.4
                    color: entry.modelData.role === "destructive" ? look.menuDestructive : look.label
                }
            }
        }
    }
}
