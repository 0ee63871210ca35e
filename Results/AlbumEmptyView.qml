pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Core
import Brivel.Look

/// The Albums tab without any album: the picture, "Your album's list is empty", the button that
/// starts the first album (it logs "createNewPet") and the two steps of the process.
Item {
    id: root

    /// The create button was tapped (after "createNewPet" was logged): open the new-album flow.
    signal createRequested()

    readonly property real inset: 16

    implicitWidth: 390
    implicitHeight: content.implicitHeight

    component StepRow: Row {
        id: row
        required property string number
        required property string text
        spacing: 8
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 20
            color: Look.highlightColor
            Text {
                anchors.centerIn: parent
                text: row.number
                color: Look.textColor
                font: Look.type.headline
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: row.text
            color: Look.textColor
            font: Look.type.callout
        }
    }

    Column {
        id: content
        width: parent.width
        spacing: 8

        EmptyStatePanel {
            width: parent.width
            title: qsTr("Your album's list is empty")
            bottomSpace: root.inset - 8
            button.objectName: "createFirstAlbumButton"
            button.text: qsTr("Create your first album")
            onButtonClicked: {
                AnalyticsManager.logEvent("createNewPet")
                root.createRequested()
            }
        }

        // The panel keeps the standard inset on all four edges.
        Item {
            width: parent.width
            height: panel.height + 2 * root.inset

            Rectangle {
                id: panel
                objectName: "processPanel"
                x: root.inset
                y: root.inset
                width: parent.width - 2 * root.inset
                height: steps.implicitHeight + 2 * root.inset
                radius: 32
                color: Look.cardColor

                Column {
                    id: steps
                    x: root.inset
                    y: root.inset
                    width: parent.width - 2 * root.inset
                    spacing: 8

                    Text {
                        text: qsTr("Process")
                        color: Look.textColor
                        font: Look.type.headline
                    }
                    StepRow {
                        number: "1"
                        text: qsTr("Name your album")
                    }
                    StepRow {
                        number: "2"
                        text: qsTr("Select the best pictures")
                    }
                }
            }
        }
    }
}
