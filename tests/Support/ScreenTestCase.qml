pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Brivel.Testing

/// A test case for screens: taps that check what a user could tap, the window's alerts, and
/// screenshots named after the flavour. `win` arguments are AppWindow instances.
TestCase {
    id: testCase
    when: windowShown

    /// "quovix" or "brivel".
    readonly property string flavour: Fixtures.flavour
    /// How long the helpers wait for what slides, fades or lays out: a deadline, not a pause. A
    /// loaded machine can take seconds over a slide of a third of a second.
    readonly property int settleTimeout: 20000

    /// Texts a record could hold that styled text would not draw as written: tags and an entity,
    /// and an image (which would take room of its own) beside a link. Rows of a `_data` table.
    readonly property var markupTexts: [
        { tag: "tags and an entity", text: "<b>noir</b> &amp; <i>rain</i>" },
        { tag: "an image and a link",
          text: "<img src=\"file:///tmp/noir.png\" width=\"300\" height=\"300\"> <a href=\"https://example.com\">rain</a>" }
    ]

    /// Checks that the Text `item` draws `expected` exactly as written: as plain text, its line as
    /// wide as the characters themselves (styled, the tags would vanish and the image take room).
    function verifyDrawnAsWritten(item, expected) {
        verify(item, "text item")
        const name = item.objectName || "text"
        compare(item.text, expected, name)
        compare(item.textFormat, Text.PlainText, name + " is drawn as plain text")
        plainMetrics.font = item.font
        fuzzyCompare(item.implicitWidth, plainMetrics.advanceWidth(expected), 2, name + " is as wide as its characters")
    }
    FontMetrics { id: plainMetrics }

    /// Taps `item`, failing when a user could not: absent, hidden, disabled, or covered by
    /// something drawn above it that would take the press.
    function tap(item) {
        verify(item, "item to tap")
        verify(item.visible && item.enabled, (item.objectName || "item") + " is not tappable")
        // Waits while it is still laid out or slides into place, as a user would.
        tryVerify(() => Fixtures.receivesInput(item), settleTimeout,
                  (item.objectName || "item") + " is covered: a press reaches " + Fixtures.pressTarget(item))
        mouseClick(item)
    }

    /// Answers every alert that `ErrorQueue` holds with its first button, so that a test starts
    /// with none waiting.
    function clearAlerts() {
        while (ErrorQueue.hasCurrent)
            ErrorQueue.answer(ErrorQueue.current.id, 0)
    }

    /// The window's alert presenter; null until its first alert.
    function alertHost(win) { return win.presentationContext.alertHost }
    function alertPopup(win) { return alertHost(win) ? findChild(alertHost(win), "alertPopup") : null }
    /// The text of the shown alert's part `name` ("alertTitle", "alertMessage", "alertButton0").
    function alertText(win, name) { return findChild(alertPopup(win).contentItem, name).text }
    /// Waits until the alert titled `title` is open in `win`.
    function waitForAlert(win, title, timeout) {
        tryVerify(() => alertPopup(win) && alertPopup(win).opened && alertHost(win).shown && alertHost(win).shown.title === title,
                  timeout || settleTimeout, "alert \"" + title + "\"")
    }
    /// Taps the alert's button `buttonName` (the first by default) and waits until it closed.
    function answerAlert(win, buttonName) {
        tap(findChild(alertPopup(win).contentItem, buttonName || "alertButton0"))
        tryVerify(() => !alertPopup(win).visible, settleTimeout, "the alert closes")
    }

    /// Grabs `item` once it has rendered and keeps it as "<name>-<flavour>.png"; the image.
    function screenshot(item, name) {
        waitForRendering(item)
        let shot = null
        item.grabToImage((result) => shot = result.image)
        tryVerify(() => shot !== null, settleTimeout, "grab of " + name)
        verify(Fixtures.save(shot, name + "-" + flavour + ".png"), "screenshot " + name)
        return shot
    }
    /// The same for the whole window of `item`, covers and alerts included.
    function windowShot(item, name) {
        waitForRendering(item)
        const shot = Fixtures.grabWindow(item)
        verify(Fixtures.isImage(shot), "grab of the window for " + name)
        verify(Fixtures.save(shot, name + "-" + flavour + ".png"), "screenshot " + name)
        return shot
    }
}
