pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivel.AlbumCreation
import Brivel.Look

/// Step 1 of the new-album flow: the album's name, at most 30 characters, with a live counter.
Item {
    id: root

    /// The album being made; the page starts from its name and writes every change into it.
    required property AlbumBuilderModel album

    /// Gives the keys to the name field.
    function focusName() {
        field.forceActiveFocus(Qt.OtherFocusReason)
    }

    NewPetNameViewMV {
        id: vm
        album: root.album
    }

    // The field shows what was kept: a longer paste or a 31st character is cut at once.
    Connections {
        target: vm
        function onPetNameChanged() {
            if (field.text !== vm.petName)
                field.text = vm.petName
        }
    }

    ColumnLayout {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        spacing: 8

        Text {
            objectName: "stepTitle"
            Layout.bottomMargin: 16
            text: qsTr("Step 1/2")
            color: Look.highlightColor
            font: Look.type.callout
        }

        Rectangle {
            objectName: "nameRow"
            Layout.fillWidth: true
            Layout.preferredHeight: 55
            radius: 12
            color: Look.panelColor

            RowLayout {
                anchors.fill: parent
                spacing: 20

                Text {
                    Layout.leftMargin: 16
                    text: qsTr("Name")
                    color: "white"
                    font: Look.type.headline
                }
                TextField {
                    id: field
                    objectName: "nameField"
                    Layout.fillWidth: true
                    Layout.rightMargin: 16
                    placeholderText: vm.placeholder
                    placeholderTextColor: Qt.rgba(1, 1, 1, 0.5)
                    color: "white"
                    font: Look.type.callout
                    background: null
                    leftPadding: 0
                    rightPadding: 0
                    readOnly: !vm.editable
                    Component.onCompleted: field.text = vm.petName
                    onTextChanged: vm.petName = field.text
                }
            }
        }

        Text {
            objectName: "counter"
            text: vm.counterText
            color: vm.atLimit ? Look.failureColor : "white"
            font: Look.type.callout
        }

        Text {
            objectName: "nameLockedReason"
            visible: !vm.editable
            Layout.fillWidth: true
            text: vm.lockedReason
            color: Look.textColor
            opacity: 0.8
            wrapMode: Text.WordWrap
            font: Look.type.caption
        }
    }
}
