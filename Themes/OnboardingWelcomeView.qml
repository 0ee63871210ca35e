pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brivel.Look

/// The welcome page: the title with the flavour's image and the three steps of the app.
Item {
    id: root

    property color foreground: Look.textColor
    readonly property color numberColor: Look.highlightColor
    readonly property color rowColor: Look.cardColor

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        RowLayout {
            spacing: 8
            Text {
                objectName: "welcomeTitle"
                text: qsTr("Welcome")
                font: Look.type.display
                color: root.foreground
            }
            AppIcon {
                objectName: "welcomeImage"
                name: Look.welcomeIcon
                renderingMode: "template"
                color: root.foreground
            }
        }

        Repeater {
            model: [
                { number: "1", text: qsTr("Choose a theme") },
                { number: "2", text: qsTr("Create an album with your best pictures") },
                { number: "3", text: qsTr("Download and share the result") }
            ]
            Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: "step" + modelData.number
                Layout.fillWidth: true
                implicitHeight: Math.max(40, stepText.implicitHeight + 32)
                radius: 32
                color: root.rowColor

                Rectangle {
                    id: circle
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    radius: 20
                    color: root.numberColor
                    Text {
                        anchors.centerIn: parent
                        text: row.modelData.number
                        font: Look.type.headline
                        color: root.foreground
                    }
                }
                Text {
                    id: stepText
                    objectName: "stepText"
                    anchors.left: circle.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.text
                    wrapMode: Text.Wrap
                    font: Look.type.title
                    color: root.foreground
                }
            }
        }

        Item { Layout.fillHeight: true }
    }
}
