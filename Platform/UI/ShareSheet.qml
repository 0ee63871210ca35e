pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Brivel.UI

/// Stand-in of the system's share sheet, as a Sheet's content: what the shared items allow
/// ("Save Image", "Copy", "Open in Default App" for an image), after the app's own activities.
/// Made from the values it has when it is completed; later changes do not reach it. An activity
/// that completes closes the sheet; one that fails keeps it open and says why. Drawn with
/// SystemLook in the window's colour scheme.
///
/// `applicationActivities`: objects {activityType, activityTitle, perform(items)}, where perform
/// returns false when it did not complete. `callback(activityType, completed, returnedItems,
/// error)` is called once: when an activity completes or fails, or with no type when the sheet
/// closes without one.
Item {
    id: root

    /// What is shared: PNG data (an image), texts, addresses.
    property list<var> activityItems
    /// The app's own activities, offered first; null for none. A var: a list<var> would hold
    /// copies of the objects, not the objects whose `perform` the sheet calls.
    property var applicationActivities: null
    /// The activity types not offered (strings); null for none. A var: Qt 6.4's createObject(),
    /// which makes a sheet's content, leaves a list<string> given as an initial value unset.
    property var excludedActivityTypes: null
    /// The function told how the sheet ended (see above); null for none. QML has no function type.
    property var callback: null
    /// The sheet showing this content; it sets this itself.
    property Item presentation: null

    /// The colour of the texts and spinners.
    readonly property color labelColor: look.label

    property list<var> _items
    property var _appActivities: []
    property var _callback: null
    property bool _reported: false
    readonly property var _offers: {
        const list = []
        for (const activity of _appActivities)
            list.push({ type: activity.activityType, title: activity.activityTitle, app: activity })
        for (const activity of vm.activities)
            list.push({ type: activity.type, title: activity.title, app: null })
        return list
    }

    function _report(type, completed, error) {
        if (_reported)
            return
        _reported = true
        // A function the caller handed in, checked above.
        if (typeof _callback === "function")
            _callback(type, completed, null, error) // qmllint disable type
    }

    function _choose(offer) {
        if (vm.runningActivity !== "")
            return
        if (offer.app) {
            const completed = offer.app.perform(root._items) !== false
            _report(offer.type, completed, null)
            if (completed && presentation)
                presentation.dismiss()
            return
        }
        vm.perform(offer.type)
    }

    Component.onCompleted: {
        _items = activityItems
        _appActivities = applicationActivities ? Array.from(applicationActivities) : []
        _callback = callback
        vm.make(_items, excludedActivityTypes)
    }
    Component.onDestruction: _report(null, false, null)

    SystemLook {
        id: look
        dark: root.Presentation.colorScheme === "dark"
    }

    ShareSheetMV {
        id: vm
        onFinished: (activityType, completed, errorText) => {
            root._report(activityType, completed, completed ? null : errorText)
            if (completed && root.presentation)
                root.presentation.dismiss()
            else
                root._reported = false
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        visible: root._offers.length > 0

        Row {
            objectName: "shareSheetHeader"
            spacing: 12
            visible: String(vm.previewSource) !== ""
            Image {
                objectName: "shareSheetPreview"
                width: 56
                height: 56
                sourceSize.width: 112
                sourceSize.height: 112
                asynchronous: true
                fillMode: Image.PreserveAspectCrop
                source: vm.previewSource
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("PNG Image")
                color: look.label
                font.pixelSize: look.bodySize
                font.weight: Font.DemiBold
            }
        }

        Rectangle {
            objectName: "shareSheetActions"
            width: parent.width
            height: actions.height
            radius: 12
            color: look.shareActions

            Column {
                id: actions
                width: parent.width
                Repeater {
                    model: root._offers
                    T.AbstractButton {
                        id: row
                        // An offer {type, title, app}, made in QML above.
                        required property var modelData
                        required property int index
                        objectName: "shareActivity_" + modelData.type
                        width: actions.width
                        height: 52
                        enabled: vm.runningActivity === ""
                        text: modelData.title
                        onClicked: root._choose(modelData)
                        background: Rectangle {
                            radius: 12
                            color: row.down ? look.shareSeparator : "transparent"
                            FocusRing {
                                target: row
                                anchors.fill: parent
                                radius: 12
                                border.color: look.label
                            }
                        }
                        contentItem: Item {
                            Text {
                                anchors.left: parent.left
                                anchors.leftMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.text
                                color: look.label
                                opacity: row.enabled ? 1 : 0.4
                                font.pixelSize: look.bodySize
                            }
                            BusyIndicator {
                                objectName: "activitySpinner"
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                width: 24
                                height: 24
                                visible: running
                                running: vm.runningActivity === row.modelData.type
                                palette.dark: look.label
                            }
                            Rectangle {
                                visible: row.index > 0
                                anchors.top: parent.top
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.leftMargin: 16
                                height: 1
                                color: look.shareSeparator
                            }
                        }
                    }
                }
            }
        }

        Text {
            objectName: "shareSheetError"
            width: parent.width
            visible: text !== ""
            text: vm.errorText
            wrapMode: Text.Wrap
            color: look.shareFailure
            font.pixelSize: look.subheadlineSize
        }
    }
}
