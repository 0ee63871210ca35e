pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts

/// A text of a rate-the-app step: bold, white, centred on every line, as wide as the step; the
/// host's names in it are shown as written.
Text {
    /// Point size: 30 for titles, 20 for the thanks step's first line.
    property int size: 30

    Layout.fillWidth: true
    textFormat: Text.PlainText
    font.pixelSize: size
    font.bold: true
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
}
