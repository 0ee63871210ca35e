pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Kudomat

/// The kit's second button: the main button's shape and label on a white capsule at opacity 0.9.
/// Pressing changes nothing.
KudomatPrimaryButton {
    gradientFill: false
    fillColor: Qt.rgba(1, 1, 1, 0.9)
}
