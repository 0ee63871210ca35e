pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Brivel.AlbumCreation
import Brivel.UI

/// The square crop screen. It works on the pictures page's state, `page`, which holds
/// `originalImage` (the photo as stored, read once when the screen is made), optionally
/// `originalTransformation` (the turn that shows it upright) and `previewImage` (its upright copy
/// to draw), `croppedImage` and `showCropView`. The photo can be moved and zoomed (drag, pinch,
/// mouse wheel) under a square box that stays square; there is no rotation and no choice of
/// ratio. "Done" cuts the square off the GUI thread, sets `page.croppedImage` to it and then
/// `page.showCropView` to false; "Cancel" only sets `page.showCropView` to false, leaving
/// `page.croppedImage` as it was. Either way the screen lets the full photo go as it closes.
Rectangle {
    id: root

    /// The pictures page's view model, or a stand-in with the same properties.
    required property var page

    /// Cuts the square; the screen closes once it is handed over.
    function confirm() {
        if (cropper.hasImage && !cropper.busy)
            cropper.crop()
    }

    /// Closes without a crop.
    function cancel() {
        if (cropper.busy)
            return
        cropper.release()
        root.page.showCropView = false
    }

    color: "black"
    focus: true
    // Return presses the focused button, Done unless Tab moved to Cancel; Escape cancels; Tab
    // goes between the two buttons (they take it before Qt's focus chain leads off the screen).
    Keys.onPressed: (event) => root.handleKey(event)
    function handleKey(event) {
        switch (event.key) {
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (cancelButton.activeFocus)
                root.cancel()
            else
                root.confirm()
            break
        case Qt.Key_Escape:
            root.cancel()
            break
        case Qt.Key_Tab:
        case Qt.Key_Backtab:
            (cancelButton.activeFocus ? doneButton : cancelButton).forceActiveFocus(
                event.key === Qt.Key_Tab ? Qt.TabFocusReason : Qt.BacktabFocusReason)
            break
        default:
            return
        }
        event.accepted = true
    }

    ImageCropper {
        id: cropper
        objectName: "cropper"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: toolbar.top }
        margin: 16
        // The album keeps 1024 x 1024 (NewPetPicturesViewMV::KeptSide): a larger square is
        // scaled down as it is cut, so no full-resolution square is ever made.
        maximumSide: 1024
        Component.onCompleted: {
            if (root.page)
                cropper.setPhoto(root.page.originalImage, root.page.originalTransformation || 0, root.page.previewImage)
        }
        // A square that could not be cut arrives as a null image, which the page ignores.
        onCropped: (square) => {
            root.page.croppedImage = square
            root.page.showCropView = false
        }
    }

    // Dims what lies outside the crop box, then outlines the box.
    Item {
        anchors.fill: cropper
        readonly property rect box: cropper.cropBox
        Rectangle { color: "#99000000"; x: 0; y: 0; width: parent.width; height: parent.box.y }
        Rectangle { color: "#99000000"; x: 0; y: parent.box.y + parent.box.height; width: parent.width; height: parent.height - y }
        Rectangle { color: "#99000000"; x: 0; y: parent.box.y; width: parent.box.x; height: parent.box.height }
        Rectangle {
            color: "#99000000"
            x: parent.box.x + parent.box.width
            y: parent.box.y
            width: parent.width - x
            height: parent.box.height
        }
        Rectangle {
            objectName: "cropBoxOutline"
            x: parent.box.x
            y: parent.box.y
            width: parent.box.width
            height: parent.box.height
            color: "transparent"
            border.color: "white"
            border.width: 1
        }
    }

    // Drag pans, the wheel and pinches (touch, or a touchpad's gesture) zoom about the pointer.
    Item {
        id: gestures
        objectName: "cropGestures"
        anchors.fill: cropper

        DragHandler {
            id: panHandler
            objectName: "panHandler"
            target: null
            property point last
            onActiveChanged: last = Qt.point(0, 0)
            onTranslationChanged: {
                cropper.pan(translation.x - last.x, translation.y - last.y)
                last = Qt.point(translation.x, translation.y)
            }
        }
        // One wheel notch (120) zooms by about 20%.
        WheelHandler {
            objectName: "wheelHandler"
            target: null
            acceptedModifiers: Qt.KeyboardModifierMask
            onWheel: (event) => {
                const delta = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x
                cropper.zoomBy(Math.pow(1.0015, delta), point.position.x, point.position.y)
            }
        }
        PinchHandler {
            objectName: "pinchHandler"
            target: null
            property real lastScale: 1
            property point lastCentre
            onActiveChanged: {
                lastScale = scale
                lastCentre = centroid.position
            }
            onScaleChanged: {
                if (!active || lastScale <= 0)
                    return
                cropper.zoomBy(scale / lastScale, centroid.position.x, centroid.position.y)
                lastScale = scale
            }
            onCentroidChanged: {
                if (!active)
                    return
                cropper.pan(centroid.position.x - lastCentre.x, centroid.position.y - lastCentre.y)
                lastCentre = centroid.position
            }
        }
    }

    Item {
        id: toolbar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 64

        ToolbarButton {
            id: cancelButton
            objectName: "cancelButton"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            text: qsTr("Cancel")
            enabled: !cropper.busy
            onClicked: root.cancel()
        }
        ToolbarButton {
            id: doneButton
            objectName: "doneButton"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            text: qsTr("Done")
            enabled: cropper.hasImage && !cropper.busy
            onClicked: root.confirm()
        }
    }

    component ToolbarButton: T.AbstractButton {
        id: button
        implicitWidth: label.implicitWidth + 24
        implicitHeight: 44
        focusPolicy: Qt.TabFocus
        Keys.onPressed: (event) => root.handleKey(event)
        background: FocusRing {
            target: button
            border.color: "white"
        }
        contentItem: Text {
            id: label
            text: button.text
            color: button.enabled ? (button.down ? "#aaaaaa" : "white") : "#666666"
            font.pixelSize: 17
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
