pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Look
import Brivel.UI
import QtQuick.Templates as T

/// The main action button: a capsule in the colours of `scheme` ("primary", "secondary",
/// "tertiary", "clear" or "alert"), darkened while pressed, with a label in `font`
/// (SpaceGrotesk-Medium 18 unless set) inset by 16 on every edge, at most 300 wide, outlined by
/// the scheme's border. A short label keeps the capsule narrow; `expands` makes it take the full
/// 300 (a label in a frame of unbounded width). A wider button centres its capsule.
T.Button {
    id: control

    property string scheme: "primary"
    property bool expands: false
    readonly property color labelColor: Look.primaryLabel(scheme)
    readonly property color fillColor: Look.primaryFill(scheme, control.down)
    readonly property real inset: 16

    font: Look.type.button
    padding: 0
    implicitWidth: expands ? 300 : Math.min(300, label.implicitWidth + 2 * inset)
    implicitHeight: label.implicitHeight + 2 * inset

    contentItem: Item {
        Rectangle {
            id: capsule
            objectName: "capsule"
            anchors.centerIn: parent
            width: Math.min(300, control.width)
            height: parent.height
            radius: height / 2
            color: control.fillColor
        }
        // The outline is stroked on the capsule's edge: half inside, half outside.
        Rectangle {
            objectName: "capsuleBorder"
            readonly property real stroke: Look.primaryBorderWidth(control.scheme)
            visible: stroke > 0
            anchors.centerIn: capsule
            width: capsule.width + stroke
            height: capsule.height + stroke
            radius: height / 2
            color: "transparent"
            border.width: stroke
            border.color: Look.primaryBorder(control.scheme)
        }
        FocusRing {
            target: control
            anchors.centerIn: capsule
            width: capsule.width + 8
            height: capsule.height + 8
            radius: height / 2
            border.color: Look.textColor
        }
        Text {
            id: label
            objectName: "label"
            anchors.centerIn: capsule
            width: Math.max(0, capsule.width - 2 * control.inset)
            text: control.text
            font: control.font
            color: control.labelColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            opacity: control.enabled ? 1 : 0.5
        }
    }
}
