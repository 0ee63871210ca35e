pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

/// The kit's gradient, for a ShapePath's fill: gold from the top-leading to the bottom-trailing
/// corner of an area `areaWidth` by `areaHeight`. As the corners are relative to the area, the
/// colour at a point depends on its x / width plus its y / height, so lines of one colour run
/// parallel to the other diagonal, however wide the area.
LinearGradient {
    property real areaWidth: 1
    property real areaHeight: 1
    readonly property real _lengths: areaWidth * areaWidth + areaHeight * areaHeight

    x1: 0
    y1: 0
    x2: _lengths > 0 ? 2 * areaWidth * areaHeight * areaHeight / _lengths : 0
    y2: _lengths > 0 ? 2 * areaWidth * areaWidth * areaHeight / _lengths : 0

    GradientStop { position: 0; color: Qt.rgba(218 / 255, 165 / 255, 58 / 255, 1) }
    GradientStop { position: 0.4; color: Qt.rgba(254 / 255, 213 / 255, 117 / 255, 1) }
    GradientStop { position: 1; color: Qt.rgba(237 / 255, 197 / 255, 103 / 255, 1) }
}
