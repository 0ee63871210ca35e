/*
 * Checks SystemPasteboard against the real application clipboard. Typed items are offered under an
 * application/x- prefixed MIME type, with PNG data also offered as image/png and plain text as
 * text. Items with an expiration date are cleared once it passes. A clipboard taken over by
 * another writer is left as it is, and items() then reports what the clipboard now holds.
 */
#include "Platform/Images/PngData.h"
#include "Platform/Share/SystemPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString backgroundType = u"com.instagram.sharedSticker.backgroundImage"_s;

QByteArray png()
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    // A failed encoding yields an empty array, and the comparisons below would then compare empty
    // data.
    return pngData(image).value_or(QByteArray());
}
} // namespace

class SystemPasteboardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offersTypedItemsOnTheClipboard();
    void removesItsOwnItemsWhenTheyExpire();
    void leavesAnotherAppsDataAlone();
};

void SystemPasteboardTest::offersTypedItemsOnTheClipboard()
{
    SystemPasteboard pasteboard;
    const QList<PasteboardItem> items{{{backgroundType, png()}}, {{u"public.utf8-plain-text"_s, u"caption"_s}}};
    pasteboard.setItems(items, {});

    QCOMPARE(pasteboard.items(), items);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->data(u"application/x-"_s + backgroundType), png());
    // The PNG data is an image any app can paste, and the text is text.
    QCOMPARE(data->data(u"image/png"_s), png());
    QCOMPARE(data->text(), u"caption"_s);
}

void SystemPasteboardTest::removesItsOwnItemsWhenTheyExpire()
{
    SystemPasteboard pasteboard;
    // The options are the expiration date, then localOnly; 150 ms keeps the QTRY_VERIFY wait below
    // short.
    pasteboard.setItems({{{backgroundType, png()}}}, {QDateTime::currentDateTimeUtc().addMSecs(150), true});
    QCOMPARE(pasteboard.items().size(), 1);
    QVERIFY(pasteboard.options().localOnly);
    QTRY_VERIFY(pasteboard.items().isEmpty());
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(!data || data->formats().isEmpty());

    // An expiration date already past removes the items at once.
    pasteboard.setItems({{{backgroundType, png()}}}, {QDateTime::currentDateTimeUtc().addSecs(-1), false});
    QVERIFY(pasteboard.items().isEmpty());
}

void SystemPasteboardTest::leavesAnotherAppsDataAlone()
{
    SystemPasteboard pasteboard;
    pasteboard.setItems({{{backgroundType, png()}}}, {QDateTime::currentDateTimeUtc().addMSecs(150), true});
    QGuiApplication::clipboard()->setText(u"theirs"_s);
    // Long enough for the 150 ms expiry to pass, which shows that expiry does not clear text
    // someone else wrote.
    QTest::qWait(300);

    QCOMPARE(QGuiApplication::clipboard()->text(), u"theirs"_s);
    const QList<PasteboardItem> items = pasteboard.items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.constFirst().value(u"public.utf8-plain-text"_s).toByteArray(), QByteArray("theirs"));
}

QTEST_MAIN(SystemPasteboardTest)
#include "SystemPasteboardTest.moc"
