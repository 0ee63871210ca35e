pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brivel.UI
import Brivel.Look

/// One album as a card, 100 high and as wide as it is laid out: the cover photo, the photo
/// count, the name and the status badge, and at the trailing end an arrow (in the Albums tab) or,
/// while the album has no photo yet, a spinner. The card has no action; the screen showing it
/// handles the tap.
Item {
    id: card

    /// Where the card is shown, a ViewContext value; null stands for details (the Albums tab).
    property var context: null
    /// An Album value.
    property var album: null

    readonly property bool hasImageUrls: card.album !== null && card.album !== undefined && card.album.hasImageUrls
    readonly property int photoCount: card.hasImageUrls ? card.album.imageURLs.length : 0
    /// "Loading" without a photo list; else "<count> photos", "Loading photos" while it is empty.
    readonly property string countText: !card.hasImageUrls ? qsTr("Loading")
        : qsTr("%1 photos").arg(card.photoCount > 0 ? String(card.photoCount) : qsTr("Loading"))
    /// The raw status with its first letter capitalised.
    readonly property string badgeText: {
        const status = card.album ? card.album.status : ""
        return status.length > 0 ? status.charAt(0).toUpperCase() + status.slice(1) : ""
    }
    readonly property bool showsArrow: card.photoCount > 0 && !(card.context && card.context.isSelection)
    readonly property bool showsSpinner: card.photoCount === 0

    readonly property real inset: 16

    implicitWidth: 358
    implicitHeight: 100

    Rectangle {
        objectName: "cardBackground"
        anchors.fill: parent
        radius: 20
        color: Look.solidCardColor
    }

    RemoteImage {
        id: thumbnail
        objectName: "thumbnail"
        x: card.inset
        anchors.verticalCenter: parent.verticalCenter
        width: 70
        height: 70
        radius: 20
        source: card.album ? card.album.firstImageUrl : ""
    }

    Column {
        id: texts
        objectName: "texts"
        anchors.left: thumbnail.right
        anchors.leftMargin: 8
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            objectName: "countLabel"
            width: parent.width
            text: card.countText
            color: "white"
            font: Look.type.caption
            elide: Text.ElideRight
        }
        Text {
            objectName: "nameLabel"
            width: parent.width
            text: card.album ? card.album.name : ""
            textFormat: Text.PlainText
            color: Look.accentFill
            font: Look.type.headline
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        StatusBadge {
            color: card.album ? card.album.statusColor : "transparent"
            text: card.badgeText
        }
    }

    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: card.showsArrow || card.showsSpinner ? card.inset : 0
        anchors.verticalCenter: parent.verticalCenter
        width: card.showsArrow ? 48 : (card.showsSpinner ? spinner.width : 0)
        height: 48

        Rectangle {
            objectName: "arrowDisc"
            visible: card.showsArrow
            anchors.fill: parent
            radius: width / 2
            color: Look.highlightColor
            AppIcon {
                objectName: "arrow"
                anchors.centerIn: parent
                name: "arrowRight"
                renderingMode: "template"
                color: Look.textColor
            }
        }
        BusyIndicator {
            id: spinner
            objectName: "spinner"
            anchors.centerIn: parent
            visible: card.showsSpinner
            running: visible
            implicitWidth: 28
            implicitHeight: 28
            palette.dark: Look.highlightColor
        }
    }
}
