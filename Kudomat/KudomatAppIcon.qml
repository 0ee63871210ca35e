pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts

/// The host app's icon, stretched into 60 by 60.
Image {
    Layout.preferredWidth: 60
    Layout.preferredHeight: 60
    Layout.alignment: Qt.AlignHCenter
    fillMode: Image.Stretch
    sourceSize.width: 180
    sourceSize.height: 180
    smooth: true
}
