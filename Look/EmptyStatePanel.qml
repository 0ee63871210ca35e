pragma ComponentBehavior: Bound
import QtQuick
import Brivel.Look

/// What a list screen shows without a single entry: the flavour's picture, the title and the
/// button that leads to the first one (`button`, in the secondary scheme at full width), with
/// `bottomSpace` below it.
Column {
    id: panel
    property alias title: titleLabel.text
    /// The button, for its text and name.
    readonly property alias button: actionButton
    /// True: the title keeps one line, down to 0.7 of its size, then is cut; false: it wraps.
    property bool shrinksTitle: false
    property real bottomSpace: 16
    /// The button was tapped.
    signal buttonClicked()

    spacing: 8

    AppIcon {
        objectName: "emptyPicture"
        anchors.horizontalCenter: parent.horizontalCenter
        name: Look.subjectImage
        renderingMode: "template"
        color: Look.textColor
    }
    Text {
        id: titleLabel
        objectName: "emptyTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: panel.shrinksTitle ? Text.NoWrap : Text.Wrap
        // Pixel-sized faces ignore minimumPointSize.
        fontSizeMode: panel.shrinksTitle ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: Math.ceil(font.pixelSize * 0.7)
        elide: panel.shrinksTitle ? Text.ElideRight : Text.ElideNone
        color: Look.textColor
        font: Look.type.subtitle
    }
    PrimaryButton {
        id: actionButton
        width: parent.width
        scheme: "secondary"
        expands: true
        onClicked: panel.buttonClicked()
    }
    Item {
        width: 1
        height: panel.bottomSpace
    }
}
