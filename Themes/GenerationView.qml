pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Core
import Brivel.Look
import Brivel.Gallery
import Brivel.Themes
import Brivel.UI

/// One generation, followed live while it is on screen: its theme name, date and status badge,
/// the status panel while it is not finished (with the notification prompt, and after a failure
/// the retry and the support link), and its output images in the grid with sharing on. In a
/// cover it carries the close button, pushed from History the back button.
AppScreen {
    id: root

    /// The generation to show first; the screen then follows its document.
    required property generation generation
    /// True when a retry is already sent (the retry button starts disabled).
    property bool generationRequested: false
    /// The close button at the trailing end (a cover) instead of the back button (a push).
    property bool showCloseButton: false
    /// The close button was used, after the screen asked to close: the album selection closes too.
    signal dismissSelectPetToggled()

    readonly property alias viewModel: vm

    titleDisplayMode: AppScreen.Inline
    background: AppBackground {}
    contentIgnoresBottomInset: true

    GenerationViewMV {
        id: vm
        manager: BrivelManager
        notifications: NotificationManager
        analytics: AnalyticsManager
        linkOpener: LinkOpener
    }

    // The arguments seed the screen's state once; later changes are its own.
    Component.onCompleted: {
        vm.generation = root.generation
        vm.generationRequested = root.generationRequested
    }
    onAppeared: vm.appeared()
    onDisappeared: vm.disappeared()

    // Each button is made only where it applies: back on a push, close in a cover.
    leading: Repeater {
        model: root.showCloseButton ? 0 : 1
        BackBarButton {
            onClicked: root.dismiss()
        }
    }
    trailing: Repeater {
        model: root.showCloseButton ? 1 : 0
        CloseBarButton {
            onClicked: {
                root.dismiss()
                root.dismissSelectPetToggled()
            }
        }
    }

    Flickable {
        id: scroll
        objectName: "generationScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.y + column.height + root.safeBottom
        boundsBehavior: Flickable.DragOverBounds

        Column {
            id: column
            x: 16
            y: 16
            width: scroll.width - 32
            spacing: 10

            Text {
                objectName: "themeName"
                width: column.width
                text: vm.generation.themeName
                textFormat: Text.PlainText
                color: Look.textColor
                font: Look.type.largeTitle
                wrapMode: Text.Wrap
            }

            Row {
                spacing: 8
                Text {
                    objectName: "dateText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: vm.dateText
                    color: Look.textColor
                    font: Look.type.callout
                }
                StatusBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    color: vm.failed ? Look.failureColor : Look.cardColor
                    text: vm.badgeText
                }
            }

            StatusPanel {
                id: panel
                visible: vm.showsPanel
                width: column.width
                emoji: vm.panelEmoji
                title: vm.panelTitle
                message: vm.panelMessage

                PrimaryButton {
                    objectName: "enableNotificationsButton"
                    visible: vm.showsNotificationButton
                    width: parent.width
                    expands: true
                    scheme: "primary"
                    text: qsTr("Enable Notifications")
                    onClicked: vm.enableNotifications()
                }
                PrimaryButton {
                    objectName: "retryButton"
                    visible: vm.failed
                    enabled: vm.canRetry
                    width: parent.width
                    expands: true
                    scheme: "secondary"
                    text: qsTr("Retry Generation")
                    onClicked: vm.retry()
                }
                LinkButton {
                    objectName: "supportLink"
                    visible: vm.failed
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Training failed multiple times? Contact us")
                    onClicked: vm.contactSupport()
                }
            }

            // Present and empty shows an empty grid with its bottom padding; absent shows nothing.
            Item {
                objectName: "outputImages"
                visible: vm.showsPhotos
                width: column.width
                height: grid.height + 40
                RemotePhotosCollectionView {
                    id: grid
                    objectName: "outputGrid"
                    width: parent.width
                    height: implicitHeight
                    screen: root
                    shareActivated: true
                    images: vm.images
                }
            }
        }
    }

    BrivelAlertView {
        alertState: vm.alertState
    }
}
