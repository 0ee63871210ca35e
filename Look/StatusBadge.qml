pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Look

/// A status as a capsule: its label in white SpaceGrotesk-Regular 15, 8 points clear on each
/// side, on the status colour (`color`).
Rectangle {
    id: badge
    /// The status label.
    property alias text: label.text

    objectName: "statusBadge"
    width: label.implicitWidth + 16
    height: label.implicitHeight
    radius: height / 2

    Text {
        id: label
        objectName: "statusBadgeLabel"
        anchors.centerIn: parent
        color: "white"
        font: Look.type.caption
    }
}
