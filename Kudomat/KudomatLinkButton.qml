pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

/// The kit's text link: its label (bold, 15) in white at opacity 0.7, centred when it wraps; no
/// frame, space or background. Pressing changes nothing.
T.Button {
    id: control

    Layout.alignment: Qt.AlignHCenter
    Layout.maximumWidth: parent ? parent.width : Infinity
    font.pixelSize: 15
    font.bold: true
    padding: 0
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight

    contentItem: Text {
        objectName: "label"
        text: control.text
        font: control.font
        color: Qt.rgba(1, 1, 1, 0.7)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
