import QtQuick
import Brivel.Look
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects

/// A square icon button: the label (by default the image `image` in its own colours) framed at
/// 70 by 70 on white, clipped to a rounded square of radius 20, that grows to 1.2 times its size
/// while pressed (0.2 s, ease-out) over a white card of the same shape with a gray shadow, which
/// keeps its 70 points.
T.Button {
    id: control

    /// An AppImage case for the default label.
    property string image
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
        Rectangle {
            id: square
            objectName: "growingSquare"
            anchors.centerIn: parent
            width: 70
            height: 70
            radius: 20
            color: "white"
            clip: true
            scale: control.down ? 1.2 : 1.0
            Behavior on scale {
                NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
            AppIcon {
                anchors.centerIn: parent
                name: control.image
                renderingMode: control.renderingMode
            }
        }
    }
}
