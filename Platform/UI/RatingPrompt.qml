pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI
import QtQuick.Controls

/// The store's rating prompt: "Enjoying <app>?", five stars and "Not Now", modal above every
/// screen while `review.promptVisible`. `review` is the store review (promptVisible,
/// answer(stars)).
Item {
    id: prompt

    property var review: null
    property string appName
    property bool dark: false
    property font titleFont
    property font bodyFont

    readonly property color textColor: dark ? "white" : "black"
    readonly property color accent: dark ? "#0A84FF" : "#007AFF"

    Popup {
        id: popup
        objectName: "ratingPrompt"
        parent: Overlay.overlay
        z: 9500
        modal: true
        dim: true
        closePolicy: Popup.NoAutoClose
        visible: prompt.review !== null && prompt.review.promptVisible
        width: 270
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        padding: 0
        background: Rectangle { radius: 14; color: prompt.dark ? "#2C2C2E" : "#F2F2F7" }

        contentItem: Column {
            Column {
                width: parent.width
                topPadding: 20
                bottomPadding: 12
                spacing: 4
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Enjoying %1?").arg(prompt.appName)
                    color: prompt.textColor
                    font: prompt.titleFont
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Tap a star to rate it.")
                    color: prompt.textColor
                    font: prompt.bodyFont
                    wrapMode: Text.Wrap
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    topPadding: 8
                    spacing: 6
                    Repeater {
                        model: 5
                        Text {
                            required property int index
                            objectName: "star" + (index + 1)
                            text: "\u2606"
                            color: prompt.accent
                            font.pixelSize: 30
                            id: star
                            TapHandler { onTapped: prompt.review.answer(star.index + 1) }
                        }
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: Qt.rgba(0.5, 0.5, 0.5, 0.4) }
            Text {
                objectName: "notNowButton"
                width: parent.width
                height: 44
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Not Now")
                color: prompt.accent
                font: prompt.bodyFont
                TapHandler { onTapped: prompt.review.answer(0) }
            }
        }
    }
}
