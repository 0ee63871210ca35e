pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Core
import Brivel.UI
import Brivel.Look
import Brivel.Themes

/// One theme as a card: its first example image across the full width, and below it a row with
/// the name, the description and an arrow on a disc. The card has no action of its own.
Item {
    id: root

    /// The theme drawn.
    required property theme theme
    /// 242 on every phone, up to the widest phone's card (390 wide, on a 430 wide window); a wider
    /// card, in a desktop window's column, keeps that card's aspect, so it shows as much of the
    /// picture rather than a band through it.
    readonly property real imageHeight: width <= _widestPhoneCard ? 242 : Math.round(width * 242 / _widestPhoneCard)
    readonly property real _widestPhoneCard: 390
    readonly property real rowHeight: 72
    readonly property real radius: 20

    implicitWidth: 350
    implicitHeight: imageHeight + rowHeight

    ThemeCardViewMV {
        id: vm
        theme: root.theme
    }

    // The image's lower corners lie under the clip, so only the card's top corners are round.
    Item {
        id: imageArea
        width: parent.width
        height: root.imageHeight
        clip: true
        RemoteImage {
            objectName: "themeImage"
            width: parent.width
            height: root.imageHeight + root.radius
            radius: root.radius
            source: vm.imageUrl
        }
    }

    Rectangle {
        id: row
        objectName: "themeRow"
        y: root.imageHeight
        width: parent.width
        height: root.rowHeight
        radius: root.radius
        color: Look.solidCardColor

        // Squares the row's top corners against the image.
        Rectangle {
            width: parent.width
            height: root.radius
            color: parent.color
        }

        Column {
            id: texts
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(Math.max(nameText.implicitWidth, descriptionText.implicitWidth), disc.x - 8 - x)
            spacing: 8

            Text {
                id: nameText
                objectName: "themeName"
                width: parent.width
                text: vm.name
                textFormat: Text.PlainText
                color: "white"
                font: Look.type.caption
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                id: descriptionText
                objectName: "themeDescription"
                width: parent.width
                text: vm.description
                textFormat: Text.PlainText
                color: Look.accentFill
                font: Look.type.title3
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        Rectangle {
            id: disc
            objectName: "arrowDisc"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            radius: 24
            color: Look.highlightColor

            AppIcon {
                objectName: "arrowIcon"
                anchors.centerIn: parent
                name: "arrowRight"
                renderingMode: "template"
                color: Look.textColor
            }
        }
    }
}
