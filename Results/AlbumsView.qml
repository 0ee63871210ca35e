pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brivel.AlbumCreation
import Brivel.Core
import Brivel.Gallery
import Brivel.Look
import Brivel.Results
import Brivel.UI

/// The Albums tab: the user's albums as cards, newest first, under a floating create button;
/// the empty state when there is none; nothing while the list has not loaded. A card opens the
/// album's details in a cover, and so does an album the new-album flow has just created, once
/// the flow's cover has closed. A re-tap (the flag turning true) scrolls the list to its top
/// while the tab is on screen; the flag is then handed back.
AppScreen {
    id: root

    /// The tab's re-tap flag, as the main view holds it.
    property bool tappedTwice: false
    /// Asks the main view to set the flag back to false.
    signal tappedTwiceHandled()

    /// The album whose details are shown; null while none is.
    readonly property var presentedAlbum: detailsCover.isPresented ? root._detailsAlbum : null
    readonly property alias scrollView: list
    readonly property alias viewModel: vm

    // An album created while the flow's cover is still up waits here until it has closed.
    property var _createdAlbum: null
    property var _detailsAlbum: null

    title: qsTr("Albums")
    background: AppBackground {}
    contentIgnoresBottomInset: true

    /// Opens the details of `album` (an Album value).
    function presentAlbum(album) {
        root._detailsAlbum = album
        detailsCover.present({ album: album })
    }

    function _presentCreatedAlbum() {
        if (root._createdAlbum === null || newPetCover.isPresented)
            return
        const album = root._createdAlbum
        root._createdAlbum = null
        root.presentAlbum(album)
    }

    function _createAlbum() {
        newPetCover.isPresented = true
    }

    AlbumsViewMV {
        id: vm
        manager: BrivelManager
    }

    onTappedTwiceChanged: {
        if (tappedTwice && isOnScreen && list.contentY > list.originY)
            scrollToTop.restart()
        // Handed back on the next turn: a second re-tap before then finds the flag still set.
        if (tappedTwice)
            // Qt.callLater is the Qt object's method, which qmllint 6.4 reads as a property.
            Qt.callLater(root.tappedTwiceHandled) // qmllint disable type
    }

    ListView {
        id: list
        objectName: "albumList"
        anchors.fill: parent
        visible: vm.albums.count > 0
        model: vm.albums
        spacing: 10
        boundsBehavior: Flickable.DragOverBounds
        // From a file of its own: Qt 6.4's ListView makes no header or footer of a bound component.
        header: root._listSpace
        footer: root._listSpace
        ScrollIndicator.vertical: ScrollIndicator {}

        delegate: AlbumCardView {
            id: cardItem
            required property int index
            required property string albumId
            required property string name
            required property string status
            required property var imageURLs
            required property url firstImageURL
            required property color statusColor

            objectName: "albumCard_" + albumId
            x: 20
            width: list.width - 40
            context: vm.cardContext
            // Read again whenever a shown field of the row changes.
            album: {
                void [cardItem.name, cardItem.status, cardItem.imageURLs, cardItem.firstImageURL, cardItem.statusColor]
                return vm.albums.record(cardItem.index)
            }

            activeFocusOnTab: true
            signal clicked()
            onClicked: root.presentAlbum(vm.albums.record(cardItem.index))
            FocusRing {
                target: cardItem
                anchors.fill: parent
                anchors.margins: -4
                radius: 24
                border.color: Look.textColor
            }
            TapHandler {
                onTapped: cardItem.clicked()
            }
        }
    }

    readonly property Component _listSpace: Qt.createComponent("AlbumListSpace.qml")
    Binding {
        when: list.headerItem !== null
        target: list.headerItem
        property: "height"
        value: 20
    }
    // Room for the last card to scroll above the floating button.
    Binding {
        when: list.footerItem !== null
        target: list.footerItem
        property: "height"
        value: 20 + 100 + root.safeBottom
    }

    ScrollToTopAnimation {
        id: scrollToTop
        flickable: list
    }

    PrimaryButton {
        id: createButton
        objectName: "createAlbumButton"
        visible: list.visible
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40 + root.safeBottom
        scheme: "secondary"
        expands: true
        text: qsTr("Create new album")
        onClicked: {
            AnalyticsManager.logEvent("createNewPet")
            root._createAlbum()
        }
    }

    Item {
        anchors.fill: parent
        anchors.bottomMargin: root.safeBottom
        visible: vm.albums.loaded && vm.albums.count === 0

        AlbumEmptyView {
            objectName: "albumEmptyView"
            anchors.centerIn: parent
            width: parent.width
            onCreateRequested: root._createAlbum()
        }
    }

    FullScreenCover {
        id: newPetCover
        objectName: "newPetCover"
        content: Component {
            NewPetView {
                pages: [NewPetPage.Name, NewPetPage.Pictures]
                onCreatedAlbumChanged: {
                    if (createdAlbum) {
                        root._createdAlbum = createdAlbum
                        root._presentCreatedAlbum()
                    }
                }
            }
        }
        onIsPresentedChanged: root._presentCreatedAlbum()
    }

    FullScreenCover {
        id: detailsCover
        objectName: "albumDetailsCover"
        // By address: its file loads only when it is first presented.
        content: Qt.resolvedUrl("AlbumDetailsView.qml")
        onIsPresentedChanged: if (!isPresented) root._detailsAlbum = null
    }
}
