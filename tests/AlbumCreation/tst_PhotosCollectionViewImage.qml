pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.AlbumCreation
import Brivel.Testing

TestCase {
    id: root
    name: "PhotosCollectionViewImage"
    width: 390
    height: 844
    visible: true
    when: windowShown

    Component {
        id: cell
        PhotosCollectionViewImage { width: 100 }
    }

    /// Grabs `item` and calls `check` with the image.
    function grabbed(item, check) {
        let image = null
        item.grabToImage(function(result) { image = result.image })
        tryVerify(function() { return image !== null })
        check(image)
    }

    function fuzzyColour(actual, expected) {
        verify(Math.abs(actual.r - expected.r) < 0.1 && Math.abs(actual.g - expected.g) < 0.1
               && Math.abs(actual.b - expected.b) < 0.1, actual + " is not " + expected)
    }

    function test_aSquareCutFromTheMiddle_data() {
        return [
            { tag: "landscape", image: Fixtures.bands(300, 100, true) },
            { tag: "portrait", image: Fixtures.bands(100, 300, false) },
        ]
    }

    function test_aSquareCutFromTheMiddle(data) {
        const view = createTemporaryObject(cell, root, { uiImage: data.image })
        compare(view.height, view.width)
        waitForRendering(view)
        grabbed(view, function(image) {
            // Only the middle band shows: green at the centre and near every edge.
            fuzzyColour(Fixtures.pixel(image, 50, 50), Qt.rgba(0, 1, 0, 1))
            fuzzyColour(Fixtures.pixel(image, 3, 50), Qt.rgba(0, 1, 0, 1))
            fuzzyColour(Fixtures.pixel(image, 96, 50), Qt.rgba(0, 1, 0, 1))
            fuzzyColour(Fixtures.pixel(image, 50, 3), Qt.rgba(0, 1, 0, 1))
            fuzzyColour(Fixtures.pixel(image, 50, 96), Qt.rgba(0, 1, 0, 1))
            // Rounded corners: the very corner is left clear.
            compare(Fixtures.pixel(image, 0, 0).a, 0)
        })
    }

    function test_aSquarePictureShowsWhole() {
        const view = createTemporaryObject(cell, root, { uiImage: Fixtures.quadrants(64) })
        waitForRendering(view)
        grabbed(view, function(image) {
            fuzzyColour(Fixtures.pixel(image, 10, 10), Qt.rgba(1, 0, 0, 1))
            fuzzyColour(Fixtures.pixel(image, 90, 10), Qt.rgba(0, 1, 0, 1))
            fuzzyColour(Fixtures.pixel(image, 10, 90), Qt.rgba(0, 0, 1, 1))
            fuzzyColour(Fixtures.pixel(image, 90, 90), Qt.rgba(1, 1, 1, 1))
        })
    }

    Component {
        id: grid
        Grid {
            id: g
            property real available: 358
            columns: PhotosGrid.columnCount
            spacing: PhotosGrid.spacing
            Repeater {
                model: 3
                PhotosCollectionViewImage {
                    uiImage: Fixtures.quadrants(32)
                    width: PhotosGrid.columnWidth(g.available)
                }
            }
        }
    }

    function test_twoEqualColumns_data() {
        return [
            { tag: "phone", available: 358, column: 175 },
            { tag: "narrow", available: 20, column: 10 },
        ]
    }

    function test_twoEqualColumns(data) {
        const view = createTemporaryObject(grid, root, { available: data.available })
        compare(view.columns, 2)
        compare(view.children[0].width, data.column)
        compare(view.children[1].width, data.column)
        compare(view.children[1].x, data.column + PhotosGrid.spacing)
        compare(view.children[2].y, data.column + PhotosGrid.spacing) // the third starts a new row
    }
}
