import QtQuick
import Brivel.AlbumCreation

/// One cell of the pictures grid: a square as wide as its column showing the middle of the
/// picture, with corners rounded by 4 points.
Item {
    id: root

    /// The picture (a QImage).
    required property var uiImage

    implicitWidth: 100
    implicitHeight: width

    PhotoThumbnail {
        objectName: "thumbnail"
        anchors.fill: parent
        image: root.uiImage
        cornerRadius: 4
    }
}
