pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brivel.Core
import Brivel.Look
import Brivel.Gallery
import Brivel.Themes
import Brivel.UI

/// The choice of a trained album for a theme. A tap on an album checks the weekly quota and
/// requests a generation; the generation returned opens in a full-screen cover. Closing that
/// generation screen closes this screen and the theme's details together.
AppScreen {
    id: root
    objectName: "selectPetView"

    /// The theme to generate.
    required property theme theme
    /// Toggles the theme details' dismissal.
    signal dismissThemeToggled()
    /// The screen's state (tests reach it).
    readonly property alias viewModel: vm

    title: ""
    titleDisplayMode: AppScreen.Inline
    background: AppBackground {}
    contentIgnoresBottomInset: true
    onAppeared: vm.appeared()
    onDisappeared: vm.disappeared()

    SelectPetViewMV {
        id: vm
        manager: BrivelManager
        analytics: AnalyticsManager
        notifications: NotificationManager
        theme: root.theme
        onDismissRequested: root.dismiss()
    }

    /// The generation screen was closed: back to the theme list. The details are asked first, so
    /// that they leave with this screen above them in one transition.
    function closeChain() {
        vm.generationDismissed()
        root.dismissThemeToggled()
        root.dismiss()
    }

    leading: BackBarButton {
        onClicked: root.dismiss()
    }

    Text {
        id: heading
        objectName: "heading"
        x: 16
        width: parent.width - 32
        text: qsTr("Select your album")
        font: Look.type.largeTitle
        color: Look.textColor
        elide: Text.ElideRight
    }

    // The empty panel, in the middle of the space below the title.
    Item {
        objectName: "emptyState"
        visible: vm.albums.loaded && vm.albums.count === 0
        anchors { top: heading.bottom; left: parent.left; right: parent.right; bottom: parent.bottom
                  bottomMargin: root.safeBottom }

        EmptyStatePanel {
            objectName: "emptyPanel"
            anchors.centerIn: parent
            width: parent.width - 32
            title: qsTr("Your trained album's list is empty")
            shrinksTitle: true
            button.objectName: "goToAlbumsButton"
            button.text: qsTr("Go to albums")
            onButtonClicked: vm.goToAlbums()
        }
    }

    BusyIndicator {
        id: progress
        objectName: "requestIndicator"
        visible: vm.generationRequested && albumList.visible
        running: visible
        x: 16
        anchors.top: heading.bottom
        anchors.topMargin: visible ? 8 : 0
        implicitWidth: 28
        implicitHeight: 28
        height: visible ? implicitHeight : 0
        palette.dark: Look.textColor
    }

    ListView {
        id: albumList
        objectName: "albumList"
        visible: vm.albums.loaded && vm.albums.count > 0
        anchors { top: progress.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        clip: true
        spacing: 10
        topMargin: 20
        leftMargin: 20
        rightMargin: 20
        bottomMargin: 40 + root.safeBottom
        model: vm.albums
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row
            required property int index
            required property string albumId
            // Read so that a change of the album's record rebuilds its value for the card.
            required property string name
            required property string status
            required property var imageURLs

            objectName: "albumRow" + index
            width: ListView.view.width - 40
            // A card is 100 high; kept while it does not say so itself.
            height: card.implicitHeight > 0 ? card.implicitHeight : 100
            enabled: !vm.generationRequested

            AlbumCardView {
                id: card
                anchors.fill: parent
                context: vm.cardContext
                album: {
                    void row.name; void row.status; void row.imageURLs
                    return vm.albums.record(row.index)
                }
            }
            activeFocusOnTab: true
            signal clicked()
            onClicked: vm.requestGeneration(row.albumId)
            FocusRing {
                target: row
                anchors.fill: parent
                anchors.margins: -4
                radius: 24
                border.color: Look.textColor
            }
            MouseArea {
                objectName: "albumTap"
                anchors.fill: parent
                onClicked: row.clicked()
            }
        }
    }

    BrivelAlertView {
        alertState: vm.alertState
        onTriggered: vm.alertAnswered()
    }

    FullScreenCover {
        id: generationCover
        objectName: "generationCover"
        contentProperties: ({ generation: vm.generation, generationRequested: false, showCloseButton: true })
        content: Component {
            GenerationView {
                onDismissSelectPetToggled: root.closeChain()
            }
        }
    }
    PresentationBinding {
        target: generationCover
        presented: vm.presentsGeneration
        onDismissed: vm.generationDismissed()
    }
}
