pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI
import QtQuick.Controls

/// The system's settings page of the app's notifications, over the whole window and above
/// everything while `center.settingsPageVisible`: one switch, "Allow Notifications", which sets
/// the permission at once, and the way back to the app. `center` is the notification centre
/// (settingsPageVisible, notificationsAllowed, setNotificationsAllowed(), closeSettingsPage()).
Item {
    id: page

    property var center: null
    property string appName
    property bool dark: false
    /// The system's faces, not the app's.
    property font titleFont: Qt.font({ pixelSize: look.bodySize, weight: Font.DemiBold })
    property font bodyFont: Qt.font({ pixelSize: look.bodySize })

    SystemLook {
        id: look
        dark: page.dark
    }

    // Above everything, alerts included, and kept by no presentation context: it stands for
    // another app in front of this one.
    PresentationPopup {
        id: popup
        objectName: "notificationSettingsPage"
        z: 11000
        modal: true
        dim: false
        visible: page.center !== null && page.center.settingsPageVisible
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        fill: look.groupedBackground

        // The switch has the keys (Space flips it); Escape goes back to the app.
        onOpened: allowSwitch.forceActiveFocus(Qt.PopupFocusReason)

        contentItem: Item {
            focus: true
            Keys.onEscapePressed: page.center.closeSettingsPage()
            // A phone's column on a wide window.
            Item {
                id: bar
                y: page.Presentation.safeAreaTop
                width: Math.min(parent.width, page.Presentation.maximumContentWidth)
                x: Math.round((parent.width - width) / 2)
                height: page.Presentation.navigationBarHeight

                Text {
                    objectName: "notificationSettingsCloseButton"
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width / 3)
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: "\u2039 " + page.appName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: look.accent
                    font: page.bodyFont
                    TapHandler { onTapped: page.center.closeSettingsPage() }
                }
                Text {
                    objectName: "notificationSettingsTitle"
                    anchors.centerIn: parent
                    text: qsTr("Notifications")
                    color: look.label
                    font: page.titleFont
                }
            }

            Column {
                anchors.top: bar.bottom
                anchors.topMargin: 24
                x: bar.x + 16
                width: bar.width - 32
                spacing: 8

                Rectangle {
                    width: parent.width
                    height: 48
                    radius: 10
                    color: look.secondaryGroupedBackground

                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.right: allowSwitch.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Allow Notifications")
                        elide: Text.ElideRight
                        color: look.label
                        font: page.bodyFont
                    }
                    Switch {
                        id: allowSwitch
                        objectName: "allowNotificationsSwitch"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        // The system's colours: green when on, grey when off.
                        palette.dark: look.switchOn
                        palette.midlight: look.switchOff
                        onToggled: page.center.setNotificationsAllowed(checked)
                        FocusRing {
                            target: allowSwitch
                            anchors.fill: allowSwitch.indicator
                            anchors.margins: -3
                            radius: height / 2
                            border.color: look.accent
                        }
                        // Tab stays on the page's one control rather than reach the screens below.
                        Keys.onTabPressed: (event) => event.accepted = true
                        Keys.onBacktabPressed: (event) => event.accepted = true
                    }
                    // Follows the kept status, also after the user's own flips.
                    Binding {
                        target: allowSwitch
                        property: "checked"
                        value: page.center !== null && page.center.notificationsAllowed
                    }
                }
                Text {
                    x: 16
                    width: parent.width - 32
                    text: qsTr("Alerts, sounds and badges from \u201C%1\u201D.").arg(page.appName)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: look.secondaryLabel
                    font.family: page.bodyFont.family
                    font.pixelSize: look.footnoteSize
                }
            }
        }
    }
}
