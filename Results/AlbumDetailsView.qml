pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brivel.Core
import Brivel.Gallery
import Brivel.Look
import Brivel.Results
import Brivel.UI

/// An album's details, the root screen of a cover: the name with its status badge, the status
/// panel (emoji, title, message, and the actions the status offers: enable notifications,
/// request or retry training, contact support), the photos, and "Browse themes" once the album
/// is trained. The album follows its document live while the screen is on screen.
AppScreen {
    id: root

    /// The album as first shown; the screen then follows its document.
    required property album album
    /// The screen's state (tests reach it).
    readonly property alias viewModel: vm

    readonly property real inset: 16

    titleDisplayMode: AppScreen.Inline
    background: AppBackground {}

    AlbumDetailsMV {
        id: vm
        manager: BrivelManager
        notifications: NotificationManager
        analytics: AnalyticsManager
        linkOpener: LinkOpener
        Component.onCompleted: album = root.album
    }

    onAppeared: vm.appeared()
    onDisappeared: vm.disappeared()

    trailing: CloseBarButton {
        onClicked: root.dismiss()
    }

    BusyIndicator {
        objectName: "albumLoadingIndicator"
        anchors.centerIn: parent
        visible: !vm.hasAlbum
        running: visible
        palette.dark: Look.textColor
    }

    Item {
        id: page
        objectName: "albumPage"
        anchors.fill: parent
        anchors.topMargin: root.inset
        anchors.leftMargin: root.inset
        anchors.rightMargin: root.inset
        visible: vm.hasAlbum

        Row {
            id: header
            objectName: "header"
            width: parent.width
            spacing: 12

            Text {
                id: nameLabel
                objectName: "albumName"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, header.width - badge.width - header.spacing)
                text: vm.hasAlbum ? vm.album.name : ""
                textFormat: Text.PlainText
                color: Look.textColor
                font: Look.type.title2
                wrapMode: Text.Wrap
            }
            StatusBadge {
                id: badge
                anchors.verticalCenter: parent.verticalCenter
                color: vm.hasAlbum ? vm.album.statusColor : "transparent"
                text: vm.badgeText
            }
        }

        Flickable {
            id: scroll
            objectName: "detailsScroll"
            anchors.top: header.bottom
            anchors.topMargin: 8
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            contentWidth: width
            contentHeight: body.height
            boundsBehavior: Flickable.DragOverBounds
            clip: true

            Column {
                id: body
                width: scroll.width
                spacing: 8

                StatusPanel {
                    id: panel
                    width: parent.width
                    spacing: 12
                    emoji: vm.panelEmoji
                    title: vm.panelTitle
                    message: vm.panelMessage

                    PrimaryButton {
                        objectName: "enableNotificationsButton"
                        visible: vm.showsNotificationButton
                        width: parent.width
                        scheme: "primary"
                        expands: true
                        text: qsTr("Enable Notifications")
                        onClicked: vm.enableNotifications()
                    }
                    Item {
                        objectName: "trainingArea"
                        visible: vm.showsTrainingArea
                        width: parent.width
                        height: vm.trainingRequested ? trainingSpinner.height * 1.2 : trainingButton.implicitHeight

                        BusyIndicator {
                            id: trainingSpinner
                            objectName: "trainingSpinner"
                            anchors.centerIn: parent
                            visible: vm.trainingRequested
                            running: visible
                            implicitWidth: 28
                            implicitHeight: 28
                            scale: 1.2
                            palette.dark: Look.textColor
                        }
                        PrimaryButton {
                            id: trainingButton
                            objectName: "trainingButton"
                            visible: !vm.trainingRequested
                            width: parent.width
                            scheme: "secondary"
                            expands: true
                            text: vm.trainingButtonText
                            onClicked: vm.requestTraining()
                        }
                    }
                    LinkButton {
                        objectName: "supportLink"
                        visible: vm.showsSupportLink
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Training failed multiple times? Contact us")
                        onClicked: vm.contactSupport()
                    }
                }

                RemotePhotosCollectionView {
                    objectName: "photoGrid"
                    visible: vm.showsPhotos
                    width: parent.width
                    screen: root
                    shareActivated: false
                    images: vm.images
                }
                // Lets the last row of photos scroll clear of "Browse themes".
                Item {
                    objectName: "photoGridBottomSpace"
                    visible: vm.showsPhotos
                    width: 1
                    height: 80
                }
            }
        }

        PrimaryButton {
            objectName: "browseThemesButton"
            visible: vm.showsBrowseThemes
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            // Clear of the window's edge where it has no bottom inset of its own.
            anchors.bottomMargin: Math.max(0, root.inset - root.safeBottom)
            scheme: "secondary"
            expands: true
            text: qsTr("Browse themes")
            onClicked: {
                root.dismiss()
                NotificationManager.setSelectedTab(TabItems.Home)
            }
        }
    }

    BrivelAlertView {
        alertState: vm.alertState
    }
}
