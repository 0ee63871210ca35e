import QtQuick
import Brivel.UI
import Brivel.Look

/// The Home tab.
TabScreen {
    title: qsTr("Home")
}
