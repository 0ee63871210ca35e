pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Brivel.Testing
import Brivel.UI
import Brivel.Look

ScreenTestCase {
    id: root
    name: "Look"
    width: 390
    height: 844
    visible: true

    readonly property var templateIcons: ["close", "options", "arrowLeft", "arrowRight", "homeIcon", "historicIcon",
        "heroIcon", "petIcon", "checkmark", "checkmarkCircle", "checkmarkCircleFill", "paw", "hero", "pet"]

    Component {
        id: stylePage
        Item {
            width: 390
            height: 844
            NavigationStack {
                anchors.fill: parent
                rootComponent: Component {
                    AppScreen {
                        title: "Button styles"
                        background: AppBackground {}
                        leading: AppIcon { name: "arrowLeft"; color: Presentation.navigationBar.tintColor }
                        trailing: AppIcon { name: "options"; color: Presentation.navigationBar.tintColor }
                        Flow {
                            x: 16
                            width: parent.width - 32
                            spacing: 12
                            Repeater {
                                model: ["primary", "secondary", "tertiary", "clear", "alert"]
                                PrimaryButton { required property string modelData; objectName: modelData; scheme: modelData; text: modelData }
                            }
                            PrimaryButton { objectName: "pressed"; scheme: "primary"; text: "pressed"; down: true }
                            PrimaryButton { scheme: "tertiary"; text: "Ok, I will add more pictures to this album today" }
                            PrimaryButton { scheme: "secondary"; text: "Go to albums"; expands: true }
                            LinkButton { text: "Read full notice"; height: 44 }
                            Item { width: parent.width; height: 4 }
                            Repeater {
                                model: ["snapchat", "tiktok", "instagram", "shareMore"]
                                GrowingSquareButton { required property string modelData; required property int index; image: modelData; down: index === 1 }
                            }
                            Item { width: parent.width; height: 4 }
                            Repeater {
                                model: root.templateIcons
                                AppIcon { required property string modelData; name: modelData; width: 28; height: 28; sourceSize.width: 28; sourceSize.height: 28 }
                            }
                            AppIcon { name: "emptyList" }
                            AppIcon { name: "appIcon"; width: 64; height: 64; sourceSize.width: 64; sourceSize.height: 64 }
                            AppIcon { name: "appIconQuovix"; width: 64; height: 64; sourceSize.width: 64; sourceSize.height: 64 }
                            AppIcon { name: "appIconBrivel"; width: 64; height: 64; sourceSize.width: 64; sourceSize.height: 64 }
                            AppIcon { name: "watermark"; height: 40; sourceSize.height: 40 }
                            AppIcon { name: "watermarkSdxl"; height: 40; sourceSize.height: 40; color: Look.highlightColor }
                            Text {
                                width: parent.width
                                text: "Welcome · SpaceGrotesk-Bold 31"
                                font: Look.font("SpaceGrotesk-Bold", 31)
                                color: Look.textColor
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
    }

    function near(a, b) {
        return Math.abs(a.r - b.r) < 0.02 && Math.abs(a.g - b.g) < 0.02 && Math.abs(a.b - b.b) < 0.02
            && Math.abs(a.a - b.a) < 0.02
    }
    function describe(c) { return "rgba(" + [c.r, c.g, c.b, c.a].map(v => Math.round(v * 255)).join(", ") + ")" }

    // The grabbed page shows each scheme's fill beside the label's rounded end, and its label in
    // the scheme's label colour somewhere across the label's middle rows.
    function test_pageOfEveryButtonStyle() {
        const page = createTemporaryObject(stylePage, root)
        waitForRendering(page)
        wait(400) // the growing square's animation and the images
        let shot = null
        page.grabToImage(function (result) { shot = result.image })
        tryVerify(() => shot !== null, 5000, "page grabbed")
        verify(Fixtures.save(shot, "button-styles-" + Fixtures.flavour + ".png"))

        const fills = [["primary", false], ["secondary", false], ["tertiary", false], ["alert", false], ["pressed", true]]
        for (const [name, pressed] of fills) {
            const button = findChild(page, name)
            const capsule = findChild(button, "capsule")
            const at = capsule.mapToItem(page, 10, capsule.height / 2)
            const fill = Fixtures.pixel(shot, Math.round(at.x), Math.round(at.y))
            const scheme = pressed ? "primary" : name
            verify(near(fill, Look.primaryFill(scheme, pressed)), name + " fill " + describe(fill))
        }
        for (const name of ["primary", "secondary", "tertiary"]) {
            const label = findChild(findChild(page, name), "label")
            const box = label.mapToItem(page, 0, 0)
            const expected = Look.primaryLabel(name)
            let found = false
            for (let y = Math.round(box.y + label.height / 2 - 3); y <= box.y + label.height / 2 + 3 && !found; ++y) {
                for (let x = Math.round(box.x); x < box.x + label.width && !found; ++x)
                    found = near(Fixtures.pixel(shot, x, y), expected)
            }
            verify(found, name + " label drawn in " + describe(expected))
        }
    }

    Component {
        id: buttons
        Column {
            property alias short_: shortButton
            property alias long_: longButton
            property alias square: square
            PrimaryButton { id: shortButton; text: "Ok" }
            PrimaryButton { id: longButton; text: "A label far too long to fit in the three hundred points of a capsule" }
            GrowingSquareButton { id: square; image: "snapchat" }
        }
    }

    function test_primaryButtonIsNarrowOrHeldTo300() {
        const column = createTemporaryObject(buttons, root)
        verify(column.short_.width < 100)
        compare(column.long_.width, 300)
        compare(column.short_.font.pixelSize, 18)
        compare(column.short_.font.weight, Font.Medium)
    }

    function test_growingSquareGrowsWhilePressedOverAFixedCard() {
        const column = createTemporaryObject(buttons, root)
        const square = findChild(column.square, "growingSquare")
        const card = findChild(column.square, "shadowCard")
        mousePress(column.square)
        tryCompare(square, "scale", 1.2, 1000)
        compare(card.width, 70)
        mouseRelease(column.square)
        tryCompare(square, "scale", 1.0, 1000)
    }

    Component {
        id: filledSquare
        // The app icon, larger than the button, fills the square to its edges.
        GrowingSquareButton { image: "appIcon" }
    }

    // Nothing of the label shows outside the rounded corners; along the straight edges it does.
    function test_growingSquareClipsItsLabelToTheRoundedShape() {
        const button = createTemporaryObject(filledSquare, root)
        waitForRendering(button)
        // The canvas paints the label once its image has loaded, later on a busy machine: grabbed
        // again until the middle shows it.
        let shot = null
        let grabbing = false
        tryVerify(() => {
            if (shot !== null && !near(Fixtures.pixel(shot, 35, 35), Qt.color("white")))
                return true
            if (!grabbing) {
                grabbing = true
                button.grabToImage((result) => { shot = result.image; grabbing = false })
            }
            return false
        }, 10000, "the label painted")
        for (const [x, y] of [[1, 1], [68, 1], [1, 68], [68, 68]])
            verify(Fixtures.pixel(shot, x, y).a < 0.1, "corner " + x + "," + y + " " + describe(Fixtures.pixel(shot, x, y)))
        for (const [x, y] of [[1, 35], [35, 1], [68, 35], [35, 35]]) {
            const pixel = Fixtures.pixel(shot, x, y)
            verify(pixel.a > 0.9 && !near(pixel, Qt.color("white")), "label at " + x + "," + y + " " + describe(pixel))
        }
    }

    function test_navigationTitlesReadOverTheBackground() {
        const bar = root.Presentation.navigationBar
        compare(bar.titleColor, Look.quovix ? Qt.color("white") : Qt.rgba(40 / 255, 18 / 255, 1 / 255, 1))
        compare(bar.tintColor, bar.titleColor)
        compare(bar.largeTitleFont.pixelSize, 31)
        compare(bar.largeTitleFont.weight, Font.Bold)
        compare(root.Presentation.tabBar.backgroundColor, Qt.color("transparent"))
    }

    Component {
        id: alertScreen
        Item {
            property alias state_: alertState
            BrivelAlertState { id: alertState }
            BrivelAlertView { alertState: alertState }
        }
    }

    function test_brivelAlertShowsItsTextsAndResetsTheFlag() {
        const item = createTemporaryObject(alertScreen, root)
        item.state_.raise("generationLimit", 3)
        tryVerify(() => root.Presentation.context.alertHost !== null)
        const host = root.Presentation.context.alertHost
        tryVerify(() => host.shown && host.shown.title === "Max weekly generations reached")
        const popup = findChild(host, "alertPopup")
        tryVerify(() => popup.opened)
        compare(findChild(popup.contentItem, "alertMessage").text, "Sorry, limit of generation reached this week (max: 3)")
        const button = findChild(popup.contentItem, "alertButton0")
        compare(button.text, "I understand")
        mouseClick(button)
        tryCompare(item.state_, "isPresented", false)
        verify(item.state_.hasAlert)
        tryVerify(() => !popup.visible)
    }

    // Alerts and bars show names of records (an error naming an album, a theme's name as the
    // title): each exactly as written.
    Component {
        id: markupAlerts
        Item {
            property string text
            property alias alert: alert
            property alias dialog: dialog
            Alert { id: alert; title: parent.text; message: parent.text; buttons: [parent.text] }
            ConfirmationDialog { id: dialog; title: parent.text; titleVisible: true; message: parent.text; buttons: [parent.text] }
        }
    }
    Component {
        id: markupTitles
        NavigationStack {
            id: stack
            property string text
            width: 390
            height: 844
            rootComponent: Component { AppScreen { title: stack.text } }
        }
    }
    Component {
        id: inlineTitled
        AppScreen { titleDisplayMode: AppScreen.Inline }
    }

    function test_alertTextsShownAsWritten_data() {
        const rows = []
        for (const row of markupTexts) {
            rows.push({ tag: "alert, " + row.tag, text: row.text, dialog: false,
                        parts: ["alertTitle", "alertMessage", "alertButton0"] })
            rows.push({ tag: "confirmation dialog, " + row.tag, text: row.text, dialog: true,
                        parts: ["actionSheetTitle", "actionSheetMessage", "actionSheetButton0"] })
        }
        return rows
    }
    function test_alertTextsShownAsWritten(data) {
        const item = createTemporaryObject(markupAlerts, root, { text: data.text })
        const shown = data.dialog ? item.dialog : item.alert
        shown.isPresented = true
        tryVerify(() => root.Presentation.context.alertHost !== null)
        const popup = findChild(root.Presentation.context.alertHost, "alertPopup")
        tryVerify(() => popup.opened)
        for (const part of data.parts) {
            const found = findChild(popup.contentItem, part)
            verifyDrawnAsWritten(found.contentItem ? found.contentItem : found, data.text)
        }
        shown.isPresented = false
        tryVerify(() => !popup.visible)
    }

    function test_barTitlesShownAsWritten_data() { return markupTexts }
    function test_barTitlesShownAsWritten(data) {
        const stack = createTemporaryObject(markupTitles, root, { text: data.text })
        tryVerify(() => stack.currentItem && stack.currentItem.isOnScreen)
        verifyDrawnAsWritten(findChild(stack.currentItem, "largeTitle"), data.text)
        const above = stack.push(inlineTitled, { title: data.text })
        tryVerify(() => !stack.busy && above.isOnScreen)
        verifyDrawnAsWritten(findChild(above, "inlineTitle"), data.text)
    }
}
