pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.UI
import Brivel.RemoteImageTests
import Brivel.Testing

ScreenTestCase {
    id: root
    name: "RemoteImage"
    width: 390
    height: 240
    visible: true

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Component {
        id: remote
        RemoteImage {
            width: 100
            height: 100
            radius: 20
            placeholderColor: "#808080"
        }
    }

    Component {
        id: plain
        Image {
            sourceSize.width: 60
            sourceSize.height: 60
        }
    }

    function make(source) {
        return createTemporaryObject(remote, root, { source: source })
    }

    function placeholder(image) {
        return findChild(image, "remoteImagePlaceholder")
    }

    function bands() {
        // 300 x 100: red, green and blue thirds side by side.
        return Fixtures.writePhoto(Fixtures.bands(300, 100, true), "bands.png")
    }

    function test_fillsWithTheMiddleWithRoundedCorners() {
        const image = make(bands())
        tryCompare(image, "status", RemoteImageView.Ready)
        verify(!placeholder(image).visible)
        compare(image.errorString, "")
        const shot = grabImage(image)
        // Only the middle third shows, stretched over the whole square.
        for (const x of [3, 50, 96])
            verify(Qt.colorEqual(shot.pixel(x, 50), "#00ff00"), "x " + x + ": " + shot.pixel(x, 50))
        // The corner is cut away: the black behind shows.
        verify(Qt.colorEqual(shot.pixel(1, 1), "black"), "corner " + shot.pixel(1, 1))
    }

    // Once drawn, the item keeps only its drawn copy: a new size reads the image again (here from
    // its file, the memory cache emptied), and draws it whole at that size.
    function test_aNewSizeDrawsTheImageReadAgain() {
        const file = bands()
        const image = make(file)
        tryCompare(image, "status", RemoteImageView.Ready)
        tryVerify(() => Qt.colorEqual(grabImage(image).pixel(50, 50), "#00ff00"))
        compare(findChild(image, "remoteImageView").imageSize, Qt.size(300, 100))
        // The same address now holds other pictures; only a read of the file can show them.
        compare(Fixtures.writePhoto(Fixtures.bands(300, 100, false), "bands.png"), file)
        RemoteImageFixtures.dropMemoryCache(image)
        image.width = 300
        tryVerify(() => {
            const shot = grabImage(image)
            // Across: the top third is red, the bottom one blue (the middle of a square showed green).
            return Qt.colorEqual(shot.pixel(150, 20), "#ff0000") && Qt.colorEqual(shot.pixel(150, 80), "#0000ff")
        }, 5000, "the image read again at its new size")
        compare(image.status, RemoteImageView.Ready)
    }

    function test_placeholderWithoutAddress() {
        const image = make("")
        compare(image.status, RemoteImageView.Null)
        verify(placeholder(image).visible)
    }

    function test_placeholderWhileLoading() {
        const image = make(RemoteImageFixtures.slowAddress())
        compare(image.status, RemoteImageView.Loading)
        verify(placeholder(image).visible)
    }

    function test_refusedImagesShowThePlaceholder_data() {
        return [
            { tag: "corrupt", source: RemoteImageFixtures.corruptPhoto() },
            { tag: "oversized", source: RemoteImageFixtures.oversizedPhoto() },
            { tag: "scheme not allowed", source: "ftp://127.0.0.1/a.png" },
            { tag: "http elsewhere", source: "http://example.com/a.png" },
        ]
    }

    function test_refusedImagesShowThePlaceholder(data) {
        const image = make(data.source)
        tryCompare(image, "status", RemoteImageView.Error)
        verify(placeholder(image).visible)
        verify(image.errorString.length > 0)
    }

    function test_changingTheAddressShowsTheNewImage() {
        const image = make(RemoteImageFixtures.corruptPhoto())
        tryCompare(image, "status", RemoteImageView.Error)
        image.source = bands()
        tryCompare(image, "status", RemoteImageView.Ready)
        verify(!placeholder(image).visible)
        image.source = ""
        compare(image.status, RemoteImageView.Null)
        verify(placeholder(image).visible)
    }

    function test_providerServesImagesScaledToCover() {
        const image = createTemporaryObject(plain, root, { source: RemoteImageFixtures.providerSource(bands()) })
        tryCompare(image, "status", Image.Ready)
        // 300 x 100 scaled down until it covers 60 x 60.
        compare(image.implicitWidth, 180)
        compare(image.implicitHeight, 60)
        const broken = createTemporaryObject(plain, root, { source: RemoteImageFixtures.providerSource(RemoteImageFixtures.corruptPhoto()) })
        tryCompare(broken, "status", Image.Error)
    }

    Component {
        id: row
        Rectangle {
            property alias ready: ready
            property alias failed: failed
            width: images.width
            height: images.height
            color: "#202020"
            Row {
                id: images
                spacing: 10
                padding: 10
                // Loaded, loading, failed and without an address.
                RemoteImage { id: ready; width: 80; height: 120; radius: 20; source: Fixtures.writePhoto(Fixtures.quadrants(200), "quadrants.png") }
                RemoteImage { width: 80; height: 120; radius: 20; source: RemoteImageFixtures.slowAddress() }
                RemoteImage { id: failed; width: 80; height: 120; radius: 20; source: RemoteImageFixtures.corruptPhoto() }
                RemoteImage { width: 80; height: 120; radius: 4 }
            }
        }
    }

    function test_screenshot() {
        if (!Fixtures.keepsScreenshots)
            skip("screenshots are kept only for ./dev screenshots")
        const shown = createTemporaryObject(row, root)
        tryCompare(shown.ready, "status", RemoteImageView.Ready)
        tryCompare(shown.failed, "status", RemoteImageView.Error)
        screenshot(shown, "remote-image")
    }
}
