pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brivel.Kudomat
import Brivel.UI

/// One step of the rate-the-app flow: its elements in a centred column, 32 apart and 32 from
/// every edge, on a black background that reaches under every edge. No bar, no way back.
AppScreen {
    id: step

    /// The flow; set when the step is pushed.
    required property KudomatViewMV viewModel
    default property alias elements: column.data

    navigationBarHidden: true
    background: Rectangle { color: "black" }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 32
        spacing: 32
    }
}
