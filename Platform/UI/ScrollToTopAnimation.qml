pragma ComponentBehavior: Bound
import QtQuick
import Brivel.UI

/// Scrolls a Flickable (a ListView, a GridView, a ScrollView's flickable) to its top with the
/// default animation: `start()` or `restart()`.
NumberAnimation {
    id: animation
    property Flickable flickable: null
    target: flickable
    property: "contentY"
    to: flickable ? flickable.originY - flickable.topMargin : 0
    duration: 350
    easing.type: Easing.InOutCubic
}
