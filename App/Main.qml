import QtQuick
import QtQuick.Window

Window {
    id: root
    required property string appName
    required property bool quovix
    required property string fontFamily

    width: 390
    height: 844
    visible: true
    title: root.appName
    color: root.quovix ? "black" : Qt.rgba(255 / 255, 240 / 255, 227 / 255, 1)

    Text {
        objectName: "appNameLabel"
        anchors.centerIn: parent
        text: root.appName
        color: root.quovix ? "white" : Qt.rgba(40 / 255, 18 / 255, 1 / 255, 1)
        font.family: root.fontFamily
        font.bold: true
        font.pixelSize: 31
    }
}
