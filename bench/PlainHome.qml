pragma ComponentBehavior: Bound
import QtQuick

// What the app's Home shows in its first frame, in plain Qt Quick: the bar's title and menu icon,
// the large title, five chips, five cards (a picture with rounded top corners over a row of two
// texts and an arrow on a disc), and the floating tab bar with three icons, the first selected.
Window {
    id: window

    required property bool dark
    required property var pictures
    required property string family

    readonly property color textColor: dark ? "white" : Qt.rgba(40 / 255, 18 / 255, 1 / 255, 1)
    readonly property color accent: dark ? "black" : Qt.rgba(40 / 255, 18 / 255, 1 / 255, 1)
    readonly property color rowColor: dark ? Qt.rgba(32 / 255, 31 / 255, 32 / 255, 1) : Qt.rgba(40 / 255, 18 / 255, 1 / 255, 1)
    readonly property color descriptionColor: dark ? Qt.rgba(218 / 255, 3 / 255, 71 / 255, 1) : Qt.rgba(1, 156 / 255, 83 / 255, 1)
    readonly property color discColor: dark ? Qt.rgba(218 / 255, 3 / 255, 71 / 255, 1) : Qt.rgba(252 / 255, 1, 97 / 255, 1)
    readonly property color selectedIcon: dark ? Qt.rgba(218 / 255, 3 / 255, 71 / 255, 1) : Qt.rgba(1, 156 / 255, 83 / 255, 1)

    function tint(color) { return color.toString().substring(1) }

    width: 390
    height: 844
    visible: true
    color: dark ? "black" : Qt.rgba(1, 156 / 255, 83 / 255, 1)

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: window.dark ? "black" : Qt.rgba(1, 156 / 255, 83 / 255, 1) }
            GradientStop { position: 1; color: window.dark ? "black" : Qt.rgba(234 / 255, 122 / 255, 40 / 255, 1) }
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 22 - height / 2
        text: window.dark ? "Quovix" : "Brivel"
        font.family: window.family
        font.weight: Font.Medium
        font.pixelSize: 18
        color: window.textColor
    }
    Image {
        x: parent.width - 8 - 50 + (50 - width) / 2
        y: 22 - height / 2
        source: "image://icon/options?tint=" + window.tint(window.textColor)
    }
    Text {
        x: 16
        y: 44
        height: 52
        verticalAlignment: Text.AlignVCenter
        text: "Choose your theme"
        font.family: window.family
        font.weight: Font.Bold
        font.pixelSize: 31
        color: window.textColor
    }

    Row {
        x: 16
        y: 96
        height: 50
        spacing: 12
        Repeater {
            model: ["Featured", "Classics", "Adventure", "Art", "Seasons"]
            Rectangle {
                id: chip
                required property string modelData
                required property int index
                anchors.verticalCenter: parent.verticalCenter
                width: chipText.implicitWidth + 24
                height: chipText.implicitHeight + 24
                radius: 16
                color: index === 0 ? "white" : Qt.rgba(1, 1, 1, 0.1)
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: chip.modelData
                    font.pixelSize: 17
                    color: chip.index === 0 ? window.accent : "white"
                }
            }
        }
    }

    Item {
        y: 154
        width: parent.width
        height: parent.height - y
        clip: true
        Column {
            x: 20
            y: 20
            spacing: 10
            Repeater {
                model: 5
                Item {
                    id: card
                    required property int index
                    width: 350
                    height: 242 + 72
                    Item {
                        width: parent.width
                        height: 242
                        clip: true
                        Rectangle {
                            width: parent.width
                            height: 262
                            radius: 20
                            color: Qt.rgba(0.5, 0.5, 0.5, 0.25)
                        }
                        Image {
                            width: parent.width
                            height: 262
                            asynchronous: true
                            source: card.index < window.pictures.length
                                ? "image://card/" + window.pictures[card.index] + "?w=350&h=262&r=20" : ""
                        }
                    }
                    Rectangle {
                        y: 242
                        width: parent.width
                        height: 72
                        radius: 20
                        color: window.rowColor
                        Rectangle { width: parent.width; height: 20; color: parent.color }
                        Column {
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 16 - 48 - 16 - 8
                            spacing: 8
                            Text {
                                width: parent.width
                                text: "Theme " + (card.index + 1)
                                font.family: window.family
                                font.pixelSize: 15
                                color: "white"
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                text: "Suited up among the stars and planets"
                                font.family: window.family
                                font.weight: Font.Bold
                                font.pixelSize: 21
                                color: window.descriptionColor
                                elide: Text.ElideRight
                            }
                        }
                        Rectangle {
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: 48
                            height: 48
                            radius: 24
                            color: window.discColor
                            Image {
                                anchors.centerIn: parent
                                source: "image://icon/arrow_right?tint=" + window.tint(window.textColor)
                            }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        x: 20
        width: parent.width - 40
        height: 70
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        radius: 35
        color: window.dark ? Qt.rgba(0.1, 0.1, 0.1, 0.55) : Qt.rgba(1, 1, 1, 0.45)
        Row {
            anchors.fill: parent
            Repeater {
                model: ["home_icon", "historic_icon", window.dark ? "hero_icon" : "pet_icon"]
                Item {
                    id: slot
                    required property string modelData
                    required property int index
                    width: parent.width / 3
                    height: parent.height
                    Rectangle {
                        anchors.centerIn: parent
                        width: 60
                        height: 60
                        radius: 30
                        color: slot.index === 0 ? "white" : "transparent"
                        Image {
                            anchors.centerIn: parent
                            source: "image://icon/" + slot.modelData + "?tint="
                                + window.tint(slot.index === 0 ? window.selectedIcon : (window.dark ? "black" : window.textColor))
                        }
                    }
                }
            }
        }
    }
}
