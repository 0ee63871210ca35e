pragma ComponentBehavior: Bound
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
        // QImage has no QML type in Qt 6.4's type information; the property takes the image as is.
        image: root.uiImage // qmllint disable type
        cornerRadius: 4
    }
}
