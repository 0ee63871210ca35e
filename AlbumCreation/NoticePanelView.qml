pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brivel.Look
import Brivel.UI

/// The advice on choosing pictures, shown in a sheet. "Ok" closes the sheet through `dismiss()`
/// and changes nothing else. The background follows the flavour; the texts are white in both.
Rectangle {
    id: root

    /// The sheet showing the panel (a Sheet sets it); `dismiss()` closes it.
    property Sheet presentation: null
    /// Closes the sheet.
    function dismiss() {
        if (root.presentation)
            root.presentation.dismiss()
    }

    color: Look.panelColor
    implicitWidth: 390
    implicitHeight: column.implicitHeight + 32

    // The content is centred; the background fills the whole sheet, under every edge.
    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 16 }
        height: Math.min(implicitHeight, root.height - 32)
        spacing: 20

        Text {
            objectName: "title"
            Layout.fillWidth: true
            text: qsTr("Notice")
            color: "white"
            font: Look.type.largeTitle
        }
        Text {
            objectName: "notice"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 0
            Layout.preferredHeight: implicitHeight
            text: qsTr("To maximise the chance of success of album training, we need a maximum of different photos of the same subject.\nPlease note that you can't choose the same photo twice.")
            color: "white"
            font: Look.type.body
            wrapMode: Text.WordWrap
            // A long translation first shrinks to 70% of the size, then is cut.
            fontSizeMode: Text.Fit
            minimumPixelSize: Math.ceil(17 * 0.7)
            elide: Text.ElideRight
            verticalAlignment: Text.AlignTop
        }
        PrimaryButton {
            objectName: "okButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            Layout.maximumWidth: 300
            scheme: "secondary"
            expands: true
            text: qsTr("Ok")
            onClicked: root.dismiss()
        }
    }
}
