pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI
import QtQuick.Controls

/// The in-app banner of a notification that arrives while the app is in front: slides in at the
/// top of the window above everything, opens the notification when tapped, hides itself after
/// `duration` ms or when swiped up. `center` is the notification centre (bannerTitle,
/// bannerBody, bannerVisible, tapBanner(), dismissBanner()).
///
/// It lies just below the navigation bar, never over it: a press on the bar's buttons (a cover's
/// close button, a back button) reaches them while a banner shows. On a window wider than a phone
/// the card keeps to a phone's column, centred, as the screens do.
Item {
    id: banner

    property var center: null
    property string appName
    property color textColor: "black"
    property color fillColor: Qt.rgba(1, 1, 1, 0.92)
    property font titleFont
    property font bodyFont
    property int duration: 5000

    readonly property bool shown: center !== null && center.bannerVisible

    readonly property real _navigationBarHeight: banner.Presentation.navigationBarHeight
    readonly property real _columnWidth: banner.Presentation.maximumContentWidth

    Popup {
        id: popup
        objectName: "notificationBanner"
        parent: Overlay.overlay
        z: 9000
        modal: false
        dim: false
        focus: false
        closePolicy: Popup.NoAutoClose
        visible: banner.shown
        width: parent ? Math.min(parent.width, banner._columnWidth) - 16 : 0
        x: parent ? Math.round((parent.width - width) / 2) : 8
        y: banner.Presentation.safeAreaTop + banner._navigationBarHeight + 8
        padding: 14
        background: Rectangle {
            objectName: "bannerCard"
            radius: 22
            color: banner.fillColor
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.08)
            PressBarrier { anchors.fill: parent }
        }
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 } }

        contentItem: Column {
            spacing: 2
            Text {
                objectName: "bannerAppName"
                width: parent.width
                text: banner.appName.toUpperCase()
                color: banner.textColor
                opacity: 0.6
                font.family: banner.bodyFont.family
                font.pixelSize: 12
                elide: Text.ElideRight
            }
            Text {
                objectName: "bannerTitle"
                width: parent.width
                text: banner.center ? banner.center.bannerTitle : ""
                textFormat: Text.PlainText
                color: banner.textColor
                font: banner.titleFont
                elide: Text.ElideRight
            }
            Text {
                objectName: "bannerBody"
                width: parent.width
                text: banner.center ? banner.center.bannerBody : ""
                textFormat: Text.PlainText
                color: banner.textColor
                font: banner.bodyFont
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }

        MouseArea {
            objectName: "bannerTapArea"
            parent: popup.contentItem.parent
            anchors.fill: parent
            property real startY: 0
            onPressed: (mouse) => startY = mouse.y
            onReleased: (mouse) => {
                if (startY - mouse.y > 30)
                    banner.center.dismissBanner()
                else
                    banner.center.tapBanner()
            }
        }
    }

    // Each banner, also one replacing another or the one this banner is made for, gets its full
    // time.
    Component.onCompleted: if (banner.shown) hideTimer.restart()
    Connections {
        target: banner.center
        function onBannerChanged() {
            if (banner.shown)
                hideTimer.restart()
            else
                hideTimer.stop()
        }
    }
    Timer {
        id: hideTimer
        interval: banner.duration
        onTriggered: if (banner.center && banner.shown) banner.center.dismissBanner()
    }
}
