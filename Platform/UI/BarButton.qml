pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI

/// A button for a bar slot: a text or any content, at least 44 by 44, in the bar's tint. Made
/// with Qt Quick alone (a first screen's bar loads no Controls or templates for it); it clicks as
/// a push button does: a press released over it, or Space with the focus, which Tab or a press
/// gives it.
Item {
    id: control

    property color color: control.Presentation.navigationBar.tintColor
    property string text
    property font font: Qt.font({ pixelSize: 17 })
    property real padding: 4
    /// What Escape and Alt+Left find it for on its screen: "back" (a back button), "close" (a
    /// cover's or sheet's close button) or empty.
    property string keyRole: ""
    readonly property real leftPadding: padding
    readonly property real rightPadding: padding
    readonly property real topPadding: padding
    readonly property real bottomPadding: padding
    /// What the button shows, laid out within the padding; the text in `color` unless replaced.
    property Item contentItem: Text {
        text: control.text
        font: control.font
        color: control.color
        opacity: control.enabled ? (control.down ? 0.4 : 1) : 0.35
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    readonly property real implicitContentWidth: contentItem ? contentItem.implicitWidth : 0
    readonly property real implicitContentHeight: contentItem ? contentItem.implicitHeight : 0
    /// Whether it is held down, by a press or Space.
    readonly property bool down: tap.containsPress || _keyDown
    readonly property bool pressed: down

    property bool _keyDown: false

    signal clicked()

    implicitWidth: Math.max(44, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: control.clicked()

    function _placeContent() {
        if (!contentItem)
            return
        contentItem.parent = control
        contentItem.x = Qt.binding(() => control.leftPadding)
        contentItem.y = Qt.binding(() => control.topPadding)
        contentItem.width = Qt.binding(() => Math.max(0, control.width - control.leftPadding - control.rightPadding))
        contentItem.height = Qt.binding(() => Math.max(0, control.height - control.topPadding - control.bottomPadding))
    }
    onContentItemChanged: _placeContent()
    Component.onCompleted: _placeContent()
    onEnabledChanged: if (!enabled) _keyDown = false
    onActiveFocusChanged: if (!activeFocus) _keyDown = false

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
            control._keyDown = true
            event.accepted = true
        }
    }
    Keys.onReleased: (event) => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat && control._keyDown) {
            control._keyDown = false
            event.accepted = true
            control.clicked()
        }
    }

    FocusRing {
        target: control
        anchors.fill: parent
        border.color: control.color
    }

    MouseArea {
        id: tap
        anchors.fill: parent
        onPressed: control.forceActiveFocus(Qt.MouseFocusReason)
        onClicked: control.clicked()
    }
}
