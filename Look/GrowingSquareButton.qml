pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Look
import Brivel.UI
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects

/// A square icon button: the image `image` at its own size, centred in 70 by 70 on white and
/// clipped to a rounded square of radius 20, that grows to 1.2 times its size while pressed
/// (0.2 s, ease-out) over a white card of the same shape with a gray shadow, which keeps its 70
/// points.
T.Button {
    id: control

    /// The AppImage case of the label.
    property string image
    /// How the label is drawn: "original" (its own colours, the default), "template" (in the
    /// screens' text colour) or "automatic" (as the case is declared).
    property string renderingMode: "original"

    implicitWidth: 70
    implicitHeight: 70
    padding: 0

    background: Item {
        implicitWidth: 70
        implicitHeight: 70
        Rectangle {
            id: card
            anchors.centerIn: parent
            width: 70
            height: 70
            radius: 20
            color: "white"
            visible: false
        }
        FocusRing {
            target: control
            anchors.centerIn: parent
            width: 78
            height: 78
            radius: 24
            border.color: Look.textColor
        }
        DropShadow {
            objectName: "shadowCard"
            anchors.fill: card
            source: card
            radius: 2
            samples: 5
            horizontalOffset: 0
            verticalOffset: 2
            color: "gray"
        }
    }

    contentItem: Item {
        implicitWidth: 70
        implicitHeight: 70
        // The white square with the label, painted and then cut to its rounded shape: a Canvas
        // does this on every scene-graph backend, the software one included, which draws no
        // shader effects (an OpacityMask would leave the square empty there).
        Canvas {
            id: square
            objectName: "growingSquare"
            anchors.centerIn: parent
            width: 70
            height: 70
            scale: control.down ? 1.2 : 1.0
            Behavior on scale {
                NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
            onPaint: {
                const context = getContext("2d")
                context.reset()
                context.clearRect(0, 0, width, height)
                context.fillStyle = "white"
                context.fillRect(0, 0, width, height)
                // At the label's own size in points: the loaded image may hold more pixels
                // than that (a high-density screen).
                if (isImageLoaded(label.source))
                    context.drawImage(label.source, (width - label.implicitWidth) / 2, (height - label.implicitHeight) / 2,
                                      label.implicitWidth, label.implicitHeight)
                // Then the corners are cut away: what lies between the square and its rounded
                // shape, with a smooth edge.
                context.globalCompositeOperation = "destination-out"
                context.fillRule = Qt.OddEvenFill
                context.beginPath()
                context.rect(0, 0, width, height)
                context.roundedRect(0, 0, width, height, 20, 20)
                context.fill()
            }
            onImageLoaded: requestPaint()
            Component.onCompleted: load()

            function load() {
                if (String(label.source) !== "")
                    loadImage(label.source)
                requestPaint()
            }

            // Never drawn itself: the source and natural size of the label the canvas paints.
            AppIcon {
                id: label
                visible: false
                name: control.image
                renderingMode: control.renderingMode
                onSourceChanged: square.load()
                onStatusChanged: square.requestPaint()
            }
        }
    }
}
