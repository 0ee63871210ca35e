pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Look

/// A status explained on a card: the emoji, the title and the message centred in a column inset
/// by 16, then the actions the status offers (the panel's children, as wide as the column).
Rectangle {
    id: panel
    /// The status's emoji, 50 square in the colour faces.
    property alias emoji: emojiLabel.text
    property alias title: titleLabel.text
    property alias message: messageLabel.text
    /// The space between the parts.
    property alias spacing: column.spacing
    /// The actions, below the message.
    default property alias actions: column.data

    readonly property real inset: 16

    objectName: "statusPanel"
    height: column.implicitHeight + 2 * panel.inset
    radius: 20
    color: Look.cardColor

    Column {
        id: column
        x: panel.inset
        y: panel.inset
        width: panel.width - 2 * panel.inset
        spacing: 8

        Text {
            id: emojiLabel
            objectName: "statusEmoji"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 50
            height: 50
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            // The colour faces; DejaVu's plain ones would be found first.
            font.family: "Noto Color Emoji"
            font.pixelSize: 34
        }
        Text {
            id: titleLabel
            objectName: "statusTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Look.textColor
            font: Look.type.statusTitle
        }
        Text {
            id: messageLabel
            objectName: "statusMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Look.textColor
            font: Look.type.subheadline
        }
    }
}
