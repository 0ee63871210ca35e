pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Look

/// The screens' background gradient, top to bottom: plain black in the Quovix flavour, orange
/// (255/156/83 to 234/122/40) in the Brivel flavour. Lay it under all safe-area edges.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0; color: Look.backgroundTop }
        GradientStop { position: 1; color: Look.backgroundBottom }
    }
}
