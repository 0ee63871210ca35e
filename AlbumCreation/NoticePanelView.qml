import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Brivel.AlbumCreation

/// The advice on choosing pictures, shown in a sheet. "Ok" closes the sheet through `dismiss()`
/// and changes nothing else. The background follows the flavour; the texts are white in both.
Rectangle {
    id: root

    /// The sheet showing the panel (a Sheet sets it); `dismiss()` closes it.
    property Item presentation: null
    /// Closes the sheet.
    function dismiss() {
        if (root.presentation)
            root.presentation.dismiss()
    }

    readonly property bool quovix: AlbumCreationFlavour.quovix
    readonly property string fontFamily: "Space Grotesk"

    color: quovix ? "black" : Qt.rgba(40 / 255, 18 / 255, 1 / 255, 1)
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
            font { family: root.fontFamily; weight: Font.Bold; pixelSize: 31 }
        }
        Text {
            objectName: "notice"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 0
            Layout.preferredHeight: implicitHeight
            text: qsTr("To maximise the chance of success of album training, we need a maximum of different photos of the same subject.\nPlease note that you can't choose the same photo twice.")
            color: "white"
            font { family: root.fontFamily; weight: Font.Normal; pixelSize: 17 }
            wrapMode: Text.WordWrap
            // A long translation first shrinks to 70% of the size, then is cut.
            fontSizeMode: Text.Fit
            minimumPixelSize: Math.ceil(17 * 0.7)
            elide: Text.ElideRight
            verticalAlignment: Text.AlignTop
        }
        T.Button {
            id: okButton
            objectName: "okButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            Layout.maximumWidth: 300
            implicitHeight: okLabel.implicitHeight + 32
            text: qsTr("Ok")
            onClicked: root.dismiss()

            readonly property color fill: root.quovix ? Qt.rgba(218 / 255, 3 / 255, 71 / 255, 1) : Qt.rgba(252 / 255, 255 / 255, 97 / 255, 1)
            background: Rectangle {
                radius: height / 2
                color: okButton.down ? Qt.darker(okButton.fill, 1.25) : okButton.fill
                border.width: 4
                border.color: root.quovix ? Qt.rgba(32 / 255, 31 / 255, 32 / 255, 1) : Qt.rgba(1, 1, 1, 0.3)
            }
            contentItem: Text {
                id: okLabel
                objectName: "okLabel"
                text: okButton.text
                color: root.quovix ? "white" : Qt.rgba(40 / 255, 18 / 255, 1 / 255, 1)
                font { family: root.fontFamily; weight: Font.Medium; pixelSize: 18 }
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
