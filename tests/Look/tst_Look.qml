import QtQuick
import QtQuick.Controls
import QtTest
import Brivel.Tests
import Brivel.UI
import Brivel.Look

TestCase {
    id: root
    name: "Look"
    width: 390
    height: 844
    visible: true
    when: windowShown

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
                        leading: Component { AppIcon { name: "arrowLeft"; color: Presentation.navigationBar.tintColor } }
                        trailing: Component { AppIcon { name: "options"; color: Presentation.navigationBar.tintColor } }
                        Flow {
                            x: 16
                            width: parent.width - 32
                            spacing: 12
                            Repeater {
                                model: ["primary", "secondary", "tertiary", "clear", "alert"]
                                PrimaryButton { required property string modelData; scheme: modelData; text: modelData }
                            }
                            PrimaryButton { scheme: "primary"; text: "pressed"; down: true }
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
                                AppIcon { required property string modelData; name: modelData; width: 28; height: 28; sourceSize: Qt.size(28, 28) }
                            }
                            AppIcon { name: "emptyList" }
                            AppIcon { name: "appIcon"; width: 64; height: 64; sourceSize: Qt.size(64, 64) }
                            AppIcon { name: "appIconQuovix"; width: 64; height: 64; sourceSize: Qt.size(64, 64) }
                            AppIcon { name: "appIconBrivel"; width: 64; height: 64; sourceSize: Qt.size(64, 64) }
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

    function test_pageOfEveryButtonStyle() {
        const page = createTemporaryObject(stylePage, root)
        waitForRendering(page)
        wait(400) // the growing square's animation and the images
        let shot = null
        page.grabToImage(function (result) { shot = result.image })
        tryVerify(() => shot !== null, 5000, "page grabbed")
        verify(Fixtures.save(shot, "button-styles-" + Fixtures.flavour + ".png"))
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
}
