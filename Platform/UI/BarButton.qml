pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI
import QtQuick.Templates as T

/// A button for a bar slot: a text or any content, at least 44 by 44, in the bar's tint.
T.Button {
    id: control
    property color color: control.Presentation.navigationBar.tintColor
    implicitWidth: Math.max(44, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    padding: 4
    font.pixelSize: 17
    contentItem: Text {
        text: control.text
        font: control.font
        color: control.color
        opacity: control.enabled ? (control.down ? 0.4 : 1) : 0.35
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
