pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Brivel.Kudomat

/// The kit's main button: a black label (bold, 20) 16 from the top and bottom and 32 from the
/// sides of a capsule filled with the kit's gradient; it takes the full width it is offered.
/// Pressing changes nothing.
T.Button {
    id: control

    /// The capsule's fill: the kit's gradient, or `fillColor` when false.
    property bool gradientFill: true
    property color fillColor: "white"

    Layout.fillWidth: true
    font.pixelSize: 20
    font.bold: true
    topPadding: 16
    bottomPadding: 16
    leftPadding: 32
    rightPadding: 32
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Text {
        objectName: "label"
        text: control.text
        font: control.font
        color: "black"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }
    background: KudomatCapsule {
        objectName: "capsule"
        gradientFill: control.gradientFill
        color: control.fillColor
    }
}
