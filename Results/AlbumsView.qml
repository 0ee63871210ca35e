import QtQuick
import Brivel.UI
import Brivel.Look

/// The Albums tab.
TabScreen {
    title: qsTr("Albums")
}
