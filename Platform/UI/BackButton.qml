pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI
import QtQuick.Shapes
import QtQuick.Templates as T

/// The kit's back chevron, drawn in the bar's tint. Shown only for screens that ask for it.
T.Button {
    id: control
    property color color: control.Presentation.navigationBar.tintColor
    implicitWidth: 44
    implicitHeight: 44
    Accessible.name: qsTr("Back")
    background: FocusRing {
        target: control
        border.color: control.color
    }
    contentItem: Item {
        Shape {
            anchors.centerIn: parent
            width: 12
            height: 21
            opacity: control.down ? 0.4 : 1
            ShapePath {
                strokeColor: control.color
                strokeWidth: 3
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                startX: 10; startY: 1.5
                PathLine { x: 1.5; y: 10.5 }
                PathLine { x: 10; y: 19.5 }
            }
        }
    }
}
