import QtQuick
import QtQuick.Layouts
import Brivel.AlbumCreation
import Brivel.Look
import Brivel.UI

/// Step 2 of the new-album flow: the album's photos in a two-column grid, the add button (up to
/// eight photos), the notice, and the options of a photo (delete).
Item {
    id: root

    /// The album being made.
    required property AlbumBuilderModel album
    /// The page's import and options (tests reach it).
    readonly property alias viewModel: vm

    NewPetPicturesViewMV {
        id: vm
        album: root.album
    }

    PhotoPicker {
        id: picker
        objectName: "photoPicker"
        onPicked: (item) => vm.choose(item)
    }

    component NoticeLink: LinkButton {
        objectName: "noticeLink"
        text: qsTr("Read full notice")
        font: Look.font("SpaceGrotesk-Medium", 17)
        onClicked: vm.toggleNotice()
    }

    Text {
        id: stepTitle
        objectName: "stepTitle"
        anchors { left: parent.left; top: parent.top; leftMargin: 16; topMargin: 16 }
        text: qsTr("Step 2/2")
        color: Look.highlightColor
        font: Look.font("SpaceGrotesk-Medium", 17)
    }

    Item {
        id: content
        anchors { left: parent.left; right: parent.right; top: stepTitle.bottom; bottom: parent.bottom
                  leftMargin: 16; rightMargin: 16; topMargin: 16 }

        // No photo yet: two cards at the top.
        Column {
            objectName: "emptyState"
            visible: root.album.count === 0
            width: parent.width
            spacing: 8

            Rectangle {
                width: parent.width
                height: 185
                radius: 20
                color: Look.cardColor
                Column {
                    anchors.centerIn: parent
                    spacing: 20
                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "emptyList"
                        renderingMode: "template"
                    }
                    Text {
                        text: qsTr("Your list is empty")
                        color: Look.textColor
                        font: Look.font("SpaceGrotesk-Medium", 21)
                    }
                }
            }
            Rectangle {
                width: parent.width
                height: advice.height
                radius: 20
                color: Look.cardColor
                Column {
                    id: advice
                    width: parent.width
                    padding: 16
                    spacing: 16
                    Text {
                        width: parent.width - 32
                        text: qsTr("To guarantee great results, we need a few pictures. The more you have, better the result will be. Select photos and crop the subject only.")
                        color: Look.textColor
                        wrapMode: Text.WordWrap
                        font: Look.font("SpaceGrotesk-Regular", 17)
                    }
                    NoticeLink {}
                }
            }
        }

        // The photos, with the notice link above them.
        ColumnLayout {
            objectName: "photoList"
            visible: root.album.count > 0
            anchors.fill: parent
            spacing: 20

            NoticeLink {}

            Flickable {
                id: scroller
                objectName: "photoScroller"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: grid.height
                // The last row can be scrolled out from under the add button.
                bottomMargin: addButton.visible ? addButton.height + 32 : 16
                boundsBehavior: Flickable.StopAtBounds

                Grid {
                    id: grid
                    objectName: "photoGrid"
                    readonly property real cellSide: PhotosGrid.columnWidth(scroller.width)
                    columns: PhotosGrid.columnCount
                    spacing: PhotosGrid.spacing

                    Repeater {
                        model: root.album
                        delegate: Item {
                            id: cell
                            required property int index
                            required property string itemIdentifier
                            required property var uiImage
                            required property bool tooSimilar
                            objectName: "photoCell" + index
                            width: grid.cellSide
                            height: grid.cellSide

                            PhotosCollectionViewImage {
                                anchors.fill: parent
                                uiImage: cell.uiImage
                            }
                            TapHandler {
                                enabled: !root.album.locked
                                onTapped: vm.showOptions(cell.itemIdentifier)
                            }
                            Rectangle {
                                objectName: "tooSimilarBadge"
                                visible: cell.tooSimilar
                                anchors.centerIn: parent
                                width: badgeText.implicitWidth + 16
                                height: badgeText.implicitHeight
                                radius: height / 2
                                color: Qt.rgba(212 / 255, 45 / 255, 45 / 255, 1)
                                Text {
                                    id: badgeText
                                    anchors.centerIn: parent
                                    text: qsTr("Too similar")
                                    color: "white"
                                    font: Look.font("SpaceGrotesk-Regular", 15)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    PrimaryButton {
        id: addButton
        objectName: "addButton"
        visible: vm.canAddPhotos
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 16 }
        scheme: "tertiary"
        expands: true
        text: vm.addPhotosText
        font: Look.font("SpaceGrotesk-Bold", 21)
        onClicked: picker.open()
    }

    ConfirmationDialog {
        id: options
        objectName: "optionsDialog"
        title: qsTr("Options")
        buttons: [{ text: qsTr("Delete picture"), action: () => vm.deleteChosenPicture() }]
    }
    PresentationBinding { target: options; presented: vm.isOptionsPresented; onDismissed: vm.isOptionsPresented = false }

    Sheet {
        id: noticeSheet
        objectName: "noticeSheet"
        fraction: 0.4
        showsHandle: false
        content: Component { NoticePanelView {} }
    }
    PresentationBinding { target: noticeSheet; presented: vm.showFullNotice; onDismissed: vm.showFullNotice = false }

    FullScreenCover {
        id: cropCover
        objectName: "cropCover"
        content: Component { CropView { page: vm } }
    }
    PresentationBinding { target: cropCover; presented: vm.showCropView; onDismissed: vm.showCropView = false }
}
