import QtQuick
import QtTest
import Brivel.AlbumCreation

TestCase {
    id: root
    name: "PhotoPicker"
    width: 390
    height: 844
    visible: true
    when: windowShown

    Component {
        id: pickerComponent
        PhotoPicker {}
    }
    SignalSpy { id: spy; signalName: "picked" }

    function test_imagesOnlyOnePhotoAtATime() {
        const picker = createTemporaryObject(pickerComponent, root)
        const dialog = findChild(picker, "photoPickerDialog")
        verify(dialog)
        compare(dialog.fileMode, 0) // FileDialog.OpenFile: one file
        compare(dialog.nameFilters.length, 1)
        verify(dialog.nameFilters[0].indexOf("*.jpg") > 0)
        verify(dialog.nameFilters[0].indexOf("*.png") > 0)
        verify(dialog.nameFilters[0].indexOf("*.svg") < 0)
    }

    function test_everyChoiceIsANewSelection() {
        const picker = createTemporaryObject(pickerComponent, root)
        spy.target = picker
        spy.clear()
        // This test's own source file stands in for a photo: any existing file has an identity.
        const file = Qt.resolvedUrl("tst_PhotoPicker.qml")
        picker.choose(file)
        picker.choose(file)
        compare(spy.count, 2)
        const first = spy.signalArguments[0][0]
        const second = spy.signalArguments[1][0]
        verify(first.itemIdentifier.length > 0)
        verify(first.itemIdentifier.endsWith("/tst_PhotoPicker.qml"))
        compare(second.itemIdentifier, first.itemIdentifier)
        verify(second.selection > first.selection)
    }
}
