import QtQuick
import Brivel.UI
import Brivel.Look

/// The History tab.
TabScreen {
    title: qsTr("History")
}
