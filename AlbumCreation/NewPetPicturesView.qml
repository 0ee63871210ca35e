pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivel.AlbumCreation
import Brivel.Look
import Brivel.UI

/// Step 2 of the new-album flow: the album's photos in a two-column grid, the add button (up to
/// eight photos), the notice, and the options of a photo (delete). Its state and the photo import
/// belong to the flow, so they outlast the page when the user steps back.
Item {
    id: root

    /// The page's state, the import and the options, from the flow.
    required property NewPetPicturesViewMV viewModel
    /// The album being made.
    readonly property AlbumBuilderModel album: viewModel.album

    PhotoPicker {
        id: picker
        objectName: "photoPicker"
        onPicked: (item) => root.viewModel.choose(item)
    }

    component NoticeLink: LinkButton {
        objectName: "noticeLink"
        text: qsTr("Read full notice")
        font: Look.type.callout
        onClicked: root.viewModel.toggleNotice()
    }

    Text {
        id: stepTitle
        objectName: "stepTitle"
        anchors { left: parent.left; top: parent.top; leftMargin: 16; topMargin: 16 }
        text: qsTr("Step 2/2")
        color: Look.highlightColor
        font: Look.type.callout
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
                        font: Look.type.subtitle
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
                        font: Look.type.body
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

            Text {
                objectName: "storedNote"
                visible: root.album.storedCount > 0
                Layout.fillWidth: true
                text: qsTr("Uploaded photos belong to the saved album and can no longer be deleted.")
                color: Look.textColor
                opacity: 0.8
                wrapMode: Text.WordWrap
                font: Look.type.caption
            }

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
                            required property bool stored
                            objectName: "photoCell" + index
                            width: grid.cellSide
                            height: grid.cellSide
                            enabled: !root.album.locked && !cell.stored
                            activeFocusOnTab: enabled
                            signal clicked()
                            onClicked: root.viewModel.showOptions(cell.itemIdentifier)

                            PhotosCollectionViewImage {
                                anchors.fill: parent
                                uiImage: cell.uiImage
                            }
                            FocusRing {
                                target: cell
                                anchors.fill: parent
                                anchors.margins: -3
                                border.color: Look.textColor
                            }
                            TapHandler {
                                onTapped: cell.clicked()
                            }
                            Rectangle {
                                objectName: "tooSimilarBadge"
                                visible: cell.tooSimilar
                                anchors.centerIn: parent
                                width: badgeText.implicitWidth + 16
                                height: badgeText.implicitHeight
                                radius: height / 2
                                color: Look.failureColor
                                Text {
                                    id: badgeText
                                    anchors.centerIn: parent
                                    text: qsTr("Too similar")
                                    color: "white"
                                    font: Look.type.caption
                                }
                            }
                            Rectangle {
                                objectName: "storedBadge"
                                visible: cell.stored
                                anchors { left: parent.left; bottom: parent.bottom; margins: 8 }
                                width: storedText.implicitWidth + 16
                                height: storedText.implicitHeight + 4
                                radius: height / 2
                                color: Look.panelColor
                                Text {
                                    id: storedText
                                    anchors.centerIn: parent
                                    text: qsTr("Uploaded")
                                    color: "white"
                                    font: Look.type.footnote
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // A picked photo on its way to its crop. Nothing here takes a press: the back button, the
    // notice and the photos' options below it work as before.
    Rectangle {
        objectName: "preparingIndicator"
        visible: root.viewModel.preparingPhoto
        anchors.centerIn: content
        width: 72
        height: 72
        radius: 36
        color: Look.solidCardColor

        BusyIndicator {
            objectName: "preparingSpinner"
            anchors.centerIn: parent
            implicitWidth: 48
            implicitHeight: 48
            running: parent.visible
            palette.dark: Look.highlightColor
        }
    }

    PrimaryButton {
        id: addButton
        objectName: "addButton"
        visible: root.viewModel.canAddPhotos
        enabled: root.viewModel.canPick
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 16 }
        scheme: "tertiary"
        expands: true
        text: root.viewModel.addPhotosText
        font: Look.type.title3
        onClicked: picker.open()
    }

    ConfirmationDialog {
        id: options
        objectName: "optionsDialog"
        title: qsTr("Options")
        buttons: [{ text: qsTr("Delete picture"), action: () => root.viewModel.deleteChosenPicture() }]
    }
    PresentationBinding { target: options; presented: root.viewModel.isOptionsPresented; onDismissed: root.viewModel.isOptionsPresented = false }

    Sheet {
        id: noticeSheet
        objectName: "noticeSheet"
        fraction: 0.4
        showsHandle: false
        content: Component { NoticePanelView {} }
    }
    PresentationBinding { target: noticeSheet; presented: root.viewModel.showFullNotice; onDismissed: root.viewModel.showFullNotice = false }

    Alert {
        id: refusedAlert
        objectName: "pickRefusedAlert"
        title: root.viewModel.pickRefusedTitle
        message: root.viewModel.pickRefusedMessage
        buttons: [qsTr("Ok")]
    }
    PresentationBinding { target: refusedAlert; presented: root.viewModel.pickRefused; onDismissed: root.viewModel.pickRefused = false }

    FullScreenCover {
        id: cropCover
        objectName: "cropCover"
        content: Component { CropView { page: root.viewModel } }
    }
    PresentationBinding { target: cropCover; presented: root.viewModel.showCropView; onDismissed: root.viewModel.showCropView = false }
}
