pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Brivel.UI
import Brivel.Look
import Brivel.Gallery

/// A card of remote images in two flexible columns of square cells, for a screen's own vertical
/// scroll: it does not scroll itself and is as tall as its content (`implicitHeight`). A cell
/// pushes the viewer on that image onto `screen`'s stack. Cells load their image only once they
/// come near the visible part of the enclosing Flickable (all at once without one).
Item {
    id: root

    /// The screen whose stack the viewer is pushed on; the nearest enclosing screen when null.
    property Item screen: null
    /// Whether viewers opened from this grid show the share buttons.
    property bool shareActivated: false
    /// Image addresses (a list of url), in display order.
    property var images: []

    /// Inside the card, around and between the cells, in points.
    readonly property real padding: 16
    readonly property real spacing: 8
    readonly property int columns: 2
    /// The side of a cell: the column's width, at least 10 points.
    readonly property real cellSide: Math.max(10, (width - 2 * padding - (columns - 1) * spacing) / columns)
    readonly property int count: images ? images.length : 0
    readonly property int rows: Math.ceil(count / columns)

    implicitWidth: 2 * padding + columns * 10 + (columns - 1) * spacing
    implicitHeight: 2 * padding + (rows > 0 ? rows * cellSide + (rows - 1) * spacing : 0)

    /// The addresses as plain url strings, for the viewer.
    function addresses() {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push(String(images[i]))
        return list
    }

    /// Opens the viewer on the image at `index`; returns the viewer (null without a stack).
    function openViewer(index) {
        const host = screen || _enclosingScreen()
        if (!host || index < 0 || index >= count)
            return null
        return host.push(viewer, {
            images: addresses(),
            selectedImage: String(images[index]),
            shareActivated: root.shareActivated
        })
    }

    function _enclosingScreen() {
        for (let item = root.parent; item; item = item.parent) {
            if (item.push !== undefined && item.navigation !== undefined && item.dismiss !== undefined)
                return item
        }
        return null
    }

    // The scroll the grid lies in, and the part of the grid it shows (in the grid's points).
    property Flickable _flickable: null
    property real _visibleTop: 0
    property real _visibleBottom: 0
    // Nothing loads before the grid and its scroll have their sizes.
    readonly property bool _laidOut: width > 0 && (!_flickable || _flickable.height > 0)

    function _findFlickable() {
        for (let item = root.parent; item; item = item.parent) {
            if (item.contentY !== undefined && item.flicking !== undefined)
                return item
        }
        return null
    }

    function _measure() {
        if (!_flickable) {
            _visibleTop = 0
            _visibleBottom = height
            return
        }
        const top = _flickable.mapToItem(root, 0, 0).y
        _visibleTop = top
        _visibleBottom = top + _flickable.height
    }

    Component.onCompleted: {
        _flickable = _findFlickable()
        _measure()
    }
    onParentChanged: {
        _flickable = _findFlickable()
        _measure()
    }
    onYChanged: _measure()
    onHeightChanged: _measure()

    Connections {
        target: root._flickable
        function onContentYChanged() { root._measure() }
        function onHeightChanged() { root._measure() }
        // Qt.callLater is the Qt object's method, which qmllint 6.4 reads as a property.
        function onContentHeightChanged() { Qt.callLater(root._measure) } // qmllint disable type
    }

    Rectangle {
        objectName: "gridBackground"
        anchors.fill: parent
        radius: 20
        color: Look.cardColor
    }

    Repeater {
        model: root.count

        T.AbstractButton {
            id: cell

            required property int index
            readonly property url address: root.images[index]
            // Cells a screen's height away from the visible part wait; once loaded they stay.
            readonly property bool nearView: root._laidOut && y + height >= root._visibleTop - root.cellSide
                && y <= root._visibleBottom + root.cellSide
            property bool loadRequested: false

            objectName: "photoCell" + index
            x: root.padding + (index % root.columns) * (root.cellSide + root.spacing)
            y: root.padding + Math.floor(index / root.columns) * (root.cellSide + root.spacing)
            width: root.cellSide
            height: root.cellSide
            onNearViewChanged: if (nearView) loadRequested = true
            Component.onCompleted: if (nearView) loadRequested = true
            onClicked: root.openViewer(index)

            contentItem: RemoteImage {
                objectName: "cellImage"
                radius: 4
                source: cell.loadRequested ? cell.address : ""
            }
            FocusRing {
                target: cell
                z: 1
                anchors.fill: parent
                anchors.margins: -3
                border.color: Look.textColor
            }
        }
    }

    Component {
        id: viewer
        PhotosPlayerView {}
    }
}
