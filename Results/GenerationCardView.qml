pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brivel.Look
import Brivel.Results
import Brivel.UI

/// One past generation as a card: the first output image once it succeeded, a spinner while it
/// is new or running, a red cross when it failed; beside it the theme's name and a second line
/// (the date of a success, "In progress" or "Failed"; nothing for a new one).
Item {
    id: card

    /// A Generation value.
    property var generation: null

    readonly property string status: generation ? generation.status : ""
    readonly property real inset: 16
    readonly property real visualSide: 100

    implicitWidth: 358
    implicitHeight: Math.max(visualSide + 2 * inset, texts.implicitHeight + 2 * inset)

    Rectangle {
        objectName: "cardBackground"
        anchors.fill: parent
        radius: 20
        color: Look.cardColor
    }

    Item {
        id: visual
        x: card.inset
        anchors.verticalCenter: parent.verticalCenter
        width: card.visualSide
        height: card.visualSide

        RemoteImage {
            objectName: "thumbnail"
            visible: card.status === "success"
            anchors.fill: parent
            radius: 20
            source: visible && card.generation.outputImageUrls.length > 0 ? card.generation.outputImageUrls[0] : ""
        }

        Rectangle {
            objectName: "spinner"
            visible: card.status === "pending" || card.status === "new"
            anchors.fill: parent
            radius: 20
            color: Look.cardColor
            BusyIndicator {
                anchors.centerIn: parent
                running: parent.visible
                palette.dark: Look.grayColor
            }
        }

        // The card's colour again, in a square with square corners: a second layer over the card.
        Rectangle {
            objectName: "failureMark"
            visible: card.status === "failed"
            anchors.fill: parent
            color: Look.cardColor
            Canvas {
                id: cross
                anchors.centerIn: parent
                width: 22
                height: 22
                readonly property color tint: Look.failureColor
                onTintChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.strokeStyle = tint
                    ctx.lineWidth = 1.8
                    ctx.lineCap = "round"
                    ctx.beginPath()
                    ctx.arc(11, 11, 9.6, 0, 2 * Math.PI)
                    ctx.stroke()
                    ctx.beginPath()
                    ctx.moveTo(7.5, 7.5)
                    ctx.lineTo(14.5, 14.5)
                    ctx.moveTo(14.5, 7.5)
                    ctx.lineTo(7.5, 14.5)
                    ctx.stroke()
                }
            }
        }
    }

    Column {
        id: texts
        x: visual.x + visual.width + card.inset + 8 + card.inset
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, card.width - x - card.inset - 8)
        spacing: 6

        // The name at its full size on up to two lines; a longer one shrinks down to 0.7 of it
        // before it is cut.
        Text {
            id: nameProbe
            visible: false
            width: texts.width
            text: name.text
            textFormat: Text.PlainText
            font: Look.type.title3
            wrapMode: Text.Wrap
        }
        Text {
            id: name
            objectName: "themeName"
            width: texts.width
            height: Math.min(nameProbe.implicitHeight, 2 * nameProbe.implicitHeight / Math.max(1, nameProbe.lineCount))
            text: card.generation ? card.generation.themeName : ""
            textFormat: Text.PlainText
            color: Look.textColor
            font: Look.type.title3
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            fontSizeMode: Text.Fit
            minimumPixelSize: Math.ceil(21 * 0.7)
        }
        Text {
            objectName: "secondLine"
            visible: text !== ""
            width: texts.width
            text: card.status === "success" ? GenerationText.abbreviatedDate(card.generation.createdAt)
                : card.status === "pending" ? GenerationText.statusLabel("pending")
                : card.status === "failed" ? GenerationText.statusLabel("failed") : ""
            color: card.status === "pending" ? Look.grayColor
                : card.status === "failed" ? Look.failureColor : Look.textColor
            font: Look.type.subheadline
            elide: Text.ElideRight
        }
    }
}
