pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Brivel.Kudomat

/// A capsule filling its whole size (ends rounded by half the shorter side), filled with the
/// kit's gradient or with one colour; non-zero winding fill, antialiased.
Shape {
    id: capsule

    /// True: the kit's gradient; false: `color`.
    property bool gradientFill: true
    property color color: "white"
    readonly property real radius: Math.min(width, height) / 2

    antialiasing: true
    // Smooth edges where shapes are drawn as geometry on the GPU.
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        fillRule: ShapePath.WindingFill
        strokeWidth: -1
        strokeColor: "transparent"
        fillColor: capsule.color
        fillGradient: capsule.gradientFill ? gradient : null

        startX: capsule.radius
        startY: 0
        PathLine { x: capsule.width - capsule.radius; y: 0 }
        PathArc { x: capsule.width; y: capsule.radius; radiusX: capsule.radius; radiusY: capsule.radius }
        PathLine { x: capsule.width; y: capsule.height - capsule.radius }
        PathArc { x: capsule.width - capsule.radius; y: capsule.height; radiusX: capsule.radius; radiusY: capsule.radius }
        PathLine { x: capsule.radius; y: capsule.height }
        PathArc { x: 0; y: capsule.height - capsule.radius; radiusX: capsule.radius; radiusY: capsule.radius }
        PathLine { x: 0; y: capsule.radius }
        PathArc { x: capsule.radius; y: 0; radiusX: capsule.radius; radiusY: capsule.radius }
    }

    KudomatGradient {
        id: gradient
        areaWidth: capsule.width
        areaHeight: capsule.height
    }
}
