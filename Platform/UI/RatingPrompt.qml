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

    readonly property color textColor: look.label
    readonly property bool _alertShown: prompt.Presentation.alerts !== null && prompt.Presentation.alerts.hasCurrent
    readonly property color accent: look.accent

    SystemLook {
        id: look
        dark: prompt.dark
    }

    Popup {
        id: popup
        objectName: "ratingPrompt"
        parent: Overlay.overlay
        z: 9500
        modal: true
        dim: true
        focus: true
        closePolicy: Popup.NoAutoClose
        // One system prompt at a time: it waits while an alert (the tracking or notification
        // prompt) is on screen, and shows, with the keys, once that is answered.
        visible: prompt.review !== null && prompt.review.promptVisible && !prompt._alertShown
        width: 270
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        padding: 0
        background: Rectangle {
            radius: 14
            color: prompt.dark ? "#2C2C2E" : "#F2F2F7"
            PressBarrier { anchors.fill: parent }
        }

        // The keys: Tab and Backtab go round the stars and "Not Now" (which has the keys first),
        // Return answers with the focused one, Escape is "Not Now".
        property int keyFocus: 5
        property bool keyFocusShown: false
        onAboutToShow: {
            keyFocus = 5
            keyFocusShown = false
        }
        function answerFocused() {
            prompt.review.answer(keyFocus < 5 ? keyFocus + 1 : 0)
        }

        contentItem: Column {
            focus: true
            Keys.onPressed: (event) => {
                switch (event.key) {
                case Qt.Key_Tab:
                case Qt.Key_Backtab:
                    popup.keyFocus = (popup.keyFocus + (event.key === Qt.Key_Tab ? 1 : 5)) % 6
                    popup.keyFocusShown = true
                    break
                case Qt.Key_Return:
                case Qt.Key_Enter:
                case Qt.Key_Space:
                    popup.answerFocused()
                    break
                case Qt.Key_Escape:
                    prompt.review.answer(0)
                    break
                default:
                    return
                }
                event.accepted = true
            }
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
                            FocusRing {
                                anchors { fill: parent; margins: 2 }
                                border.color: prompt.accent
                                visible: popup.keyFocusShown && popup.keyFocus === star.index
                            }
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
                FocusRing {
                    anchors { fill: parent; margins: 2 }
                    border.color: prompt.accent
                    visible: popup.keyFocusShown && popup.keyFocus === 5
                }
            }
        }
    }
}
