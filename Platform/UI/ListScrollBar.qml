pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T

/// A list's scroll bar in the Basic style's look: a thin rounded grey thumb (the window's dark
/// colour while pressed) that shows at once while the list moves and fades out half a second
/// after it stops. Made from the templates alone, so a screen showing one loads neither the
/// Controls modules nor their style for it. Attach it as a list's `T.ScrollBar.vertical`, or make
/// it later with `flickable` set, for a first screen whose first frame should not wait for the
/// templates: it then attaches itself to that list.
T.ScrollBar {
    id: control

    /// The list it attaches itself to as the vertical scroll bar when made; null: none.
    property Flickable flickable: null

    Component.onCompleted: if (flickable) flickable.T.ScrollBar.vertical = control

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 2
    visible: policy !== T.ScrollBar.AlwaysOff
    // The thumb is never shorter than it is wide.
    minimumSize: orientation === Qt.Horizontal ? height / width : width / height

    contentItem: Rectangle {
        id: thumb
        readonly property bool shown: control.policy === T.ScrollBar.AlwaysOn
            || (control.active && control.size < 1)
        implicitWidth: control.interactive ? 6 : 2
        implicitHeight: control.interactive ? 6 : 2
        radius: width / 2
        color: control.pressed ? control.palette.dark : "#bdbdbd"
        opacity: shown ? 0.75 : 0
        Behavior on opacity {
            SequentialAnimation {
                PauseAnimation { duration: thumb.shown ? 0 : 450 }
                NumberAnimation { duration: thumb.shown ? 0 : 200 }
            }
        }
    }
}
