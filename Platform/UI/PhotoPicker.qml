pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brivel.UI

/// The system photo picker: a sheet over everything the window shows (covers, sheets and alerts
/// below it included) with the photos of a folder, the user's Pictures folder first (the home
/// folder without one), and its subfolders. Images only, one photo per pick: a click (or a double click, or Return on the
/// current photo) picks it and closes the picker; every pick is announced, the same file again
/// included. Cancel, Escape or a press outside the sheet closes it and announces nothing. Arrow
/// keys move the current photo, Return opens a folder, Backspace goes to the parent folder.
Item {
    id: root

    /// The picker's title.
    property string title: qsTr("Choose a Photo")
    /// The folder shown first on every opening; when empty, the user's Pictures folder, or the
    /// home folder when there is none.
    property url startFolder
    /// The folder shown; its name is shown above the photos.
    property url folder
    /// False when the folder shown cannot be opened: it then says so instead of listing.
    readonly property bool canOpenFolder: _openable
    /// True from opening to the start of closing.
    readonly property bool isPresented: popup.level > 0
    /// The folder's entries (folders first, then images), for tests.
    readonly property alias entries: folderModel
    /// The grid of entries, for tests.
    readonly property alias grid: grid

    /// A photo was chosen: `item` is its photosPickerItem (identifier: the canonical path).
    signal picked(var item)
    /// The picker closed without a pick.
    signal cancelled()

    function open() {
        if (popup.level > 0 || !popup.context)
            return
        const start = String(startFolder) !== "" ? startFolder : PhotoPickerSupport.defaultFolder()
        // The same folder as last time is listed again: photos may have come or gone meanwhile.
        if (String(start) === String(folder))
            folderModel.refresh()
        folder = start
        // Again on each opening: the folder may have gone or become readable meanwhile.
        _openable = PhotoPickerSupport.canOpen(folder)
        popup.present()
        // The keys go to the photos on every opening, wherever Tab left them the last time.
        grid.forceActiveFocus(Qt.PopupFocusReason)
    }
    /// Closes without a pick.
    function cancel() {
        if (popup.level > 0)
            _close(false)
    }
    /// Picks the file at `fileUrl` and closes.
    function choose(fileUrl) {
        // Closed first: what the pick presents (the crop) must not count as opened above it.
        if (popup.level > 0)
            _close(true)
        root.picked(PhotoPickerSupport.itemForFile(fileUrl))
    }
    /// Opens the entry at `index`: a folder is shown, an image is picked.
    function activate(index) {
        if (!_openable || index < 0 || index >= folderModel.count || popup.closing)
            return
        const url = folderModel.get(index, "fileUrl")
        if (folderModel.get(index, "fileIsDir"))
            root.folder = url
        else
            root.choose(url)
    }
    function goUp() {
        if (root._hasParent)
            root.folder = root._parent
    }

    // Tab goes round the photos, Cancel and the parent folder's button, and never leaves the
    // picker: each of them takes Tab before Qt's own focus chain, which spans the whole window.
    function _focusKey(event) {
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            _moveFocus(event.key === Qt.Key_Tab ? 1 : -1)
            event.accepted = true
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !grid.activeFocus) {
            // A focused button: Return presses it.
            if (cancelButton.activeFocus)
                cancel()
            else if (upButton.activeFocus)
                upButton.clicked()
            event.accepted = true
        }
    }
    function _tabOrder() {
        return upButton.visible ? [grid, cancelButton, upButton] : [grid, cancelButton]
    }
    function _moveFocus(step) {
        const order = _tabOrder()
        let at = order.findIndex(item => item.activeFocus)
        at = (at + step + order.length) % order.length
        const next = order[at]
        next.forceActiveFocus(step > 0 ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        // Coming back to the photos shows where the keys act.
        if (next === grid && grid.currentIndex < 0 && grid.count > 0)
            grid.currentIndex = 0
    }

    property bool _openable: false
    onFolderChanged: _openable = PhotoPickerSupport.canOpen(folder)
    readonly property url _parent: PhotoPickerSupport.parentFolder(root.folder)
    readonly property bool _hasParent: String(_parent) !== ""

    function _close(chosen) {
        // Read by the exit transition.
        popup.chosen = chosen
        popup.withdraw()
        if (!chosen)
            root.cancelled()
    }

    SystemLook {
        id: look
        dark: root.Presentation.colorScheme === "dark"
    }

    // Folders and regular files only: a FIFO or a device named like a photo is not listed.
    PhotoFolderModel {
        id: folderModel
        folder: root.folder
        nameFilters: PhotoPickerSupport.fileNamePatterns
    }

    PresentationPopup {
        id: popup
        objectName: "photoPickerSheet"
        presentation: root
        context: root.Presentation.context
        onPresenting: grid.currentIndex = -1
        onCloseRequested: root._close(false)
        /// Set as it closes: a pick (true) or a cancel.
        property bool chosen: false
        readonly property bool closing: popup.level === 0
        // A phone's column on a wide window.
        width: parent ? Math.min(parent.width, root.Presentation.maximumContentWidth) : 0
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.min(parent.height * 0.06, 48) : 0
        height: parent ? parent.height - y : 0
        dim: true
        dimColor: look.strongDimming
        closesOnOutside: true
        fill: look.elevatedGroupedBackground
        cornerRadius: 12

        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
        }
        // A pick fades out for as long as a double click lasts, so its second press ends here
        // rather than on the page below.
        exit: Transition {
            NumberAnimation {
                property: "opacity"
                to: 0
                // Qt 6.4's type information gives styleHints as a plain QObject.
                duration: popup.chosen ? Qt.styleHints.mouseDoubleClickInterval : 150 // qmllint disable type
            }
        }

        contentItem: FocusScope {
            focus: true

            Item {
                id: header
                width: parent.width
                height: 52

                PickerButton {
                    id: cancelButton
                    objectName: "photoPickerCancel"
                    anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                    text: qsTr("Cancel")
                    onClicked: root.cancel()
                }
                Text {
                    objectName: "photoPickerTitle"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 200)
                    text: root.title
                    elide: Text.ElideRight
                    color: look.label
                    font.pixelSize: look.bodySize
                    font.bold: true
                }
            }

            Item {
                id: pathBar
                anchors.top: header.bottom
                width: parent.width
                height: 40

                PickerButton {
                    id: upButton
                    objectName: "photoPickerUp"
                    visible: root._hasParent
                    anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                    text: "\u2039 " + PhotoPickerSupport.folderName(root._parent)
                    width: Math.min(implicitWidth, parent.width / 2 - 8)
                    onClicked: {
                        root.goUp()
                        if (!grid.activeFocus)
                            grid.forceActiveFocus(Qt.OtherFocusReason)
                    }
                }
                Text {
                    objectName: "photoPickerFolder"
                    anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                    width: Math.min(implicitWidth, parent.width - (upButton.visible ? upButton.width + 32 : 32))
                    horizontalAlignment: Text.AlignRight
                    text: PhotoPickerSupport.folderName(root.folder)
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    color: look.grayLabel
                    font.pixelSize: look.subheadlineSize
                }
            }

            GridView {
                id: grid
                objectName: "photoPickerGrid"
                anchors { left: parent.left; right: parent.right; top: pathBar.bottom; bottom: parent.bottom
                          leftMargin: 2; rightMargin: 2 }
                readonly property int columns: Math.max(2, Math.floor(width / 120))
                cellWidth: Math.floor(width / columns)
                cellHeight: cellWidth
                clip: true
                focus: true
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                // A folder that cannot be opened lists nothing (the model would fall back to
                // the working directory).
                model: root._openable ? folderModel : null
                ScrollBar.vertical: ScrollBar {}

                Keys.onReturnPressed: root.activate(grid.currentIndex < 0 ? 0 : grid.currentIndex)
                Keys.onEnterPressed: root.activate(grid.currentIndex < 0 ? 0 : grid.currentIndex)
                Keys.onPressed: (event) => {
                    root._focusKey(event)
                    if (event.accepted)
                        return
                    if (event.key === Qt.Key_Backspace || (event.key === Qt.Key_Up && (event.modifiers & Qt.AltModifier))) {
                        root.goUp()
                        event.accepted = true
                    } else if (grid.currentIndex < 0 && grid.count > 0
                               && [Qt.Key_Left, Qt.Key_Right, Qt.Key_Up, Qt.Key_Down].includes(event.key)) {
                        grid.currentIndex = 0
                        event.accepted = true
                    }
                }

                delegate: Item {
                    id: entry
                    required property int index
                    required property string fileName
                    required property url fileUrl
                    required property bool fileIsDir
                    readonly property bool current: GridView.isCurrentItem
                    objectName: (fileIsDir ? "photoPickerFolder_" : "photoPickerFile_") + fileName
                    width: grid.cellWidth
                    height: grid.cellHeight

                    Accessible.role: Accessible.Button
                    Accessible.name: fileName

                    Rectangle {
                        id: tile
                        anchors { fill: parent; margins: 2 }
                        color: look.tileFill
                        clip: true

                        Image {
                            id: thumbnail
                            objectName: "photoPickerThumbnail"
                            anchors.fill: parent
                            visible: !entry.fileIsDir
                            // Our own decoder on a pool: a hostile file costs its own thumbnail
                            // a bounded read and decode, and holds up no other.
                            source: entry.fileIsDir ? "" : PhotoPickerSupport.thumbnailSource(entry.fileUrl)
                            // Rounded, as the size's conversion to whole pixels does.
                            sourceSize.width: Math.round(tile.width * Screen.devicePixelRatio)
                            sourceSize.height: Math.round(tile.height * Screen.devicePixelRatio)
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                            cache: false
                        }
                        // A folder, or a file that does not show as a picture: its name.
                        Column {
                            anchors.centerIn: parent
                            width: parent.width - 12
                            spacing: 6
                            visible: entry.fileIsDir || thumbnail.status === Image.Error
                            Rectangle {
                                visible: entry.fileIsDir
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 44
                                height: 32
                                radius: 5
                                color: look.accent
                                opacity: 0.8
                            }
                            Text {
                                objectName: "photoPickerName"
                                width: parent.width
                                text: entry.fileName
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignHCenter
                                elide: Text.ElideMiddle
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                color: look.label
                                font.pixelSize: look.footnoteSize
                            }
                        }
                    }
                    Rectangle {
                        objectName: "photoPickerCurrent"
                        // Where the keys act, while they act on the photos.
                        visible: entry.current && grid.activeFocus
                        anchors.fill: tile
                        color: "transparent"
                        border.color: look.accent
                        border.width: 3
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            grid.currentIndex = entry.index
                            root.activate(entry.index)
                        }
                    }
                }

                Text {
                    objectName: "photoPickerEmpty"
                    anchors.centerIn: parent
                    width: parent.width - 64
                    visible: !root._openable || (folderModel.status === PhotoFolderModel.Ready && folderModel.count === 0)
                    text: root._openable ? qsTr("No photos in this folder") : qsTr("This folder cannot be opened.")
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    color: look.grayLabel
                    font.pixelSize: look.bodySize
                }
            }
        }
    }

    component PickerButton: AbstractButton {
        id: button
        implicitWidth: label.implicitWidth + 16
        implicitHeight: 44
        focusPolicy: Qt.TabFocus
        Keys.onPressed: (event) => root._focusKey(event)
        background: FocusRing {
            target: button
            border.color: look.accent
        }
        contentItem: Text {
            id: label
            text: button.text
            // The up button shows a folder's name.
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: look.accent
            opacity: button.down ? 0.5 : 1
            font.pixelSize: look.bodySize
            verticalAlignment: Text.AlignVCenter
        }
    }
}
