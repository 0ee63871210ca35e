import QtQuick
import Brivel.Look
import QtQuick.Templates as T

/// The main action button: a capsule in the colours of `scheme` ("primary", "secondary",
/// "tertiary", "clear" or "alert"), darkened while pressed, with a SpaceGrotesk-Medium 18 label
/// inset by 16 on every edge, at most 300 wide, outlined by the scheme's border. A short label
/// keeps the capsule narrow; `expands` makes it take the full 300 (a label in a frame of
/// unbounded width). A custom contentItem draws its text in `labelColor`.
T.Button {
    id: control

    property string scheme: "primary"
    property bool expands: false
    readonly property color labelColor: Look.primaryLabel(scheme)
    readonly property color fillColor: Look.primaryFill(scheme, control.down)
    readonly property real capsuleWidth: Math.min(300, width)

    font: Look.font("SpaceGrotesk-Medium", 18)
    padding: 16
    implicitWidth: expands ? 300 : Math.min(300, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftInset: (width - capsuleWidth) / 2
    rightInset: (width - capsuleWidth) / 2
    leftPadding: 16 + (width - capsuleWidth) / 2
    rightPadding: 16 + (width - capsuleWidth) / 2

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        opacity: control.enabled ? 1 : 0.5
    }

    background: Item {
        implicitHeight: 44
        Rectangle {
            objectName: "capsule"
            anchors.fill: parent
            radius: height / 2
            color: control.fillColor
        }
        // The outline is stroked on the capsule's edge: half inside, half outside.
        Rectangle {
            objectName: "capsuleBorder"
            readonly property real stroke: Look.primaryBorderWidth(control.scheme)
            visible: stroke > 0
            anchors.fill: parent
            anchors.margins: -stroke / 2
            radius: height / 2
            color: "transparent"
            border.width: stroke
            border.color: Look.primaryBorder(control.scheme)
        }
    }
}
