pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Brivel.Look
import Brivel.UI
import Brivel.Gallery

/// The image viewer, pushed by the image grid: the selected image large on black, a strip of
/// every image with the selected one outlined, the white back arrow, and the share row when
/// sharing is on. With sharing on, the share image of the selection is prepared when the viewer
/// appears and on every change of the selection; the share row stays off until it is ready, and
/// says so when the image could not be loaded (a tap on it tries again, the large image too).
AppScreen {
    id: root

    /// The images of the strip (a list of url), in order.
    property alias images: vm.images
    /// The image shown large and outlined.
    property alias selectedImage: vm.selectedImage
    /// Whether the share row shows.
    property alias shareActivated: vm.shareActivated
    readonly property alias viewModel: vm

    background: Rectangle { color: "black" }
    onAppeared: vm.appeared()

    leading: BackBarButton {
        color: "white"
        onClicked: root.dismiss()
    }

    PhotosPlayerViewMV {
        id: vm
    }

    // The space above the strip; the large image is centred in it, as large as fits.
    Item {
        id: stage
        anchors.top: parent.top
        anchors.bottom: strip.top
        width: parent.width

        Item {
            id: large
            objectName: "largeImage"
            // Fits the image's own aspect ratio into the space; square until it has loaded.
            readonly property real aspect: view.status === RemoteImageView.Ready && view.imageSize.height > 0
                ? view.imageSize.width / view.imageSize.height : 1
            readonly property alias source: view.source
            readonly property alias status: view.status
            anchors.centerIn: parent
            width: Math.min(stage.width, stage.height * aspect)
            height: width / aspect

            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0.5, 0.5, 0.5, 0.25)
                visible: view.status !== RemoteImageView.Ready
            }
            RemoteImageView {
                id: view
                anchors.fill: parent
                source: vm.selectedImage
            }
        }
    }

    Flickable {
        id: strip
        objectName: "thumbnailStrip"
        anchors.bottom: root.shareActivated ? shareRow.top : parent.bottom
        anchors.bottomMargin: root.shareActivated ? 20 : 40
        width: parent.width
        height: 70
        contentWidth: thumbnails.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width

        Row {
            id: thumbnails
            // Centred while the strip is narrower than the screen.
            x: Math.max(0, (strip.width - width) / 2)
            spacing: 0

            Repeater {
                model: vm.images

                T.AbstractButton {
                    id: thumbnail
                    required property url modelData
                    required property int index
                    readonly property bool selected: String(modelData) === String(vm.selectedImage)

                    objectName: "thumbnail" + index
                    width: 60
                    height: 70
                    onClicked: vm.selectedImage = modelData

                    contentItem: RemoteImage {
                        source: thumbnail.modelData
                    }

                    Rectangle {
                        objectName: "thumbnailOutline"
                        z: 1
                        anchors.fill: parent
                        color: "transparent"
                        border.color: Look.highlightColor
                        border.width: thumbnail.selected ? 2 : 0
                        visible: thumbnail.selected
                    }
                    FocusRing {
                        target: thumbnail
                        z: 1
                        anchors.fill: parent
                        anchors.margins: -3
                        border.color: Look.textColor
                    }
                }
            }
        }
    }

    ShareButtonsView {
        id: shareRow
        objectName: "shareButtons"
        visible: root.shareActivated
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        width: parent.width
        // QImage has no QML type in Qt 6.4's type information; the image passes as is.
        image: vm.sharableImage // qmllint disable type
        imagePng: vm.sharablePng
        enabled: vm.shareImageReady
    }

    // Over the dimmed row, not in it, so that it is not dimmed itself.
    T.AbstractButton {
        id: retry
        objectName: "shareImageRetry"
        visible: root.shareActivated && vm.shareImageState === PhotosPlayerViewMV.Failed
        anchors.fill: shareRow
        text: vm.shareImageFailedText
        onClicked: {
            vm.prepareShareImage()
            view.reload()
        }

        contentItem: Item {
            Rectangle {
                anchors.centerIn: parent
                width: notice.width + 32
                height: notice.height + 16
                radius: Math.min(height / 2, 20)
                color: Qt.rgba(0, 0, 0, 0.8)

                Text {
                    id: notice
                    objectName: "shareImageNotice"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, retry.width - 72)
                    text: retry.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: "white"
                    font: Look.type.subheadline
                }
            }
        }
    }
}
