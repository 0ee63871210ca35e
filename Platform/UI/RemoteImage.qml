pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI

/// An image by address (file, qrc or https; http only on this machine) filling the item with
/// its aspect ratio kept, the middle showing, with corners rounded by `radius`. The placeholder
/// shows while the image loads, when it fails and when there is no address. Loads through the
/// engine's image pipeline, shared with every other image of the app.
Item {
    id: root

    /// The image's address; empty for none.
    property url source
    /// Radius of the corners, in points.
    property real radius: 0
    /// Colour of the placeholder.
    property color placeholderColor: Qt.rgba(0.5, 0.5, 0.5, 0.25)
    /// Drawn inside the placeholder; none by default.
    property Component placeholder: null
    /// RemoteImageView.Null, Loading, Ready or Error.
    readonly property int status: view.status
    /// Why the image could not be loaded; empty otherwise.
    readonly property string errorString: view.errorString

    implicitWidth: 100
    implicitHeight: 100

    Rectangle {
        objectName: "remoteImagePlaceholder"
        anchors.fill: parent
        radius: root.radius
        color: root.placeholderColor
        visible: view.status !== RemoteImageView.Ready

        Loader {
            anchors.fill: parent
            sourceComponent: root.placeholder
        }
    }

    RemoteImageView {
        id: view
        objectName: "remoteImageView"
        anchors.fill: parent
        source: root.source
        radius: root.radius
    }
}
