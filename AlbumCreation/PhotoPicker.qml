import QtQuick
import QtQuick.Dialogs
import Brivel.AlbumCreation

/// The system photo picker: the file dialog, showing images only, one photo per pick. Every
/// confirmed choice is announced, the same file again included; cancelling announces nothing.
Item {
    id: root

    /// The dialog's title.
    property string title: qsTr("Choose a Photo")

    /// A photo was chosen: `item` is its photosPickerItem (identifier: the canonical path).
    signal picked(var item)

    function open() { dialog.open() }
    /// The dialog's confirmation of `fileUrl`.
    function choose(fileUrl) { root.picked(PhotoPickerSupport.itemForFile(fileUrl)) }

    FileDialog {
        id: dialog
        objectName: "photoPickerDialog"
        title: root.title
        fileMode: FileDialog.OpenFile
        nameFilters: PhotoPickerSupport.nameFilters
        currentFolder: PhotoPickerSupport.picturesFolder
        onAccepted: root.choose(dialog.selectedFile)
    }
}
