/*
 * Drives SnapchatApi with a recording pasteboard and a recording URL opener that share one log, so
 * each test can check what was written and asked, and in what order. A send is refused with
 * kitNotInitialized before initializeKit, and with noStickerImage when there is no sticker or its
 * image is empty; neither refusal touches the pasteboard or the opener. Otherwise the sticker goes
 * on the pasteboard first, and the Snapchat share address is checked after that. The completion
 * comes once, with snapchatNotInstalled unless the opener reports Snapchat installed.
 */
#include "Platform/Images/PngData.h"
#include "Platform/Share/SnapchatApi.h"
#include "tests/Platform/Share/RecordingPasteboard.h"
#include "tests/Support/RecordingUrlOpener.h"

#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Counts completions and keeps the last error, so a test can see both that the callback ran
// exactly once and what it reported.
struct Sent
{
    int calls = 0;
    std::optional<ServiceError> error;
};

QImage sticker()
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::green);
    return image;
}

void send(SnapchatApi &api, std::optional<QImage> image, Sent *sent)
{
    SnapContent content;
    // With no image, the content carries no sticker at all; the "no sticker" row of
    // refusesAStickerWithoutImage relies on this.
    if (image)
        content.setSticker(SnapSticker(*image));
    api.startSending(content, [sent](std::optional<ServiceError> error) {
        ++sent->calls;
        sent->error = std::move(error);
    });
}

} // namespace

class SnapchatApiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesBeforeTheKitIsInitialised();
    void leavesTheStickerAndFailsWhereSnapchatIsAbsent();
    void refusesAStickerWithoutImage_data();
    void refusesAStickerWithoutImage();
    void sendsWhereSnapchatOpens();
};

void SnapchatApiTest::refusesBeforeTheKitIsInitialised()
{
    auto pasteboard = std::make_unique<RecordingPasteboard>();
    // The reference is taken before ownership of the pasteboard moves into the API, so the test
    // can still read its writes afterwards.
    RecordingPasteboard &board = *pasteboard;
    SnapchatApi api(std::move(pasteboard), std::make_unique<RecordingUrlOpener>());
    Sent sent;
    send(api, sticker(), &sent);
    QTRY_COMPARE(sent.calls, 1);
    QCOMPARE(sent.error->code(), int(SnapchatApi::kitNotInitialized));
    QCOMPARE(board.writes, 0);
}

void SnapchatApiTest::leavesTheStickerAndFailsWhereSnapchatIsAbsent()
{
    SnapchatApi::initializeKit();
    auto log = std::make_shared<QStringList>();
    auto pasteboard = std::make_unique<RecordingPasteboard>(log);
    RecordingPasteboard &board = *pasteboard;
    SnapchatApi api(std::move(pasteboard), std::make_unique<RecordingUrlOpener>(log));

    Sent sent;
    send(api, sticker(), &sent);
    QCOMPARE(sent.calls, 0); // the kit answers later
    QTRY_COMPARE(sent.calls, 1);
    QVERIFY(sent.error);
    QCOMPARE(sent.error->description(), u"Snapchat is not installed on this device."_s);
    QCOMPARE(sent.error->domain(), u"snapchat"_s);
    QCOMPARE(sent.error->code(), int(SnapchatApi::snapchatNotInstalled));
    QCOMPARE(*log, (QStringList{u"pasteboard"_s, u"canOpen snapchat://creativekit/share"_s}));

    const QList<PasteboardItem> items = board.items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.constFirst().keys(), QStringList{QStringView(SnapchatApi::stickerType).toString()});
    QCOMPARE(QImage::fromData(items.constFirst().first().toByteArray()).convertToFormat(QImage::Format_ARGB32_Premultiplied),
             sticker());
    // A hand-over: local to this device and gone after a few minutes.
    QVERIFY(board.lastOptions.localOnly);
    // A missing expiration date becomes an invalid QDateTime, for which secsTo gives 0, and 0
    // fails the range check below.
    const qint64 expiresIn = QDateTime::currentDateTimeUtc().secsTo(board.lastOptions.expirationDate.value_or(QDateTime()));
    QVERIFY2(expiresIn > 4 * 60 && expiresIn <= 5 * 60, qPrintable(QString::number(expiresIn)));

    // Waits past the first answer to show that no second completion follows.
    QTest::qWait(20);
    QCOMPARE(sent.calls, 1);
}

void SnapchatApiTest::refusesAStickerWithoutImage_data()
{
    QTest::addColumn<bool>("withSticker");
    QTest::newRow("no sticker") << false;
    QTest::newRow("empty image") << true;
}

void SnapchatApiTest::refusesAStickerWithoutImage()
{
    QFETCH(bool, withSticker);
    SnapchatApi::initializeKit();
    auto log = std::make_shared<QStringList>();
    SnapchatApi api(std::make_unique<RecordingPasteboard>(log), std::make_unique<RecordingUrlOpener>(log));
    Sent sent;
    // An empty QImage must hit the same refusal as having no sticker at all.
    send(api, withSticker ? std::optional(QImage()) : std::nullopt, &sent);
    QTRY_COMPARE(sent.calls, 1);
    QCOMPARE(sent.error->code(), int(SnapchatApi::noStickerImage));
    QVERIFY(log->isEmpty());
}

void SnapchatApiTest::sendsWhereSnapchatOpens()
{
    SnapchatApi::initializeKit();
    auto log = std::make_shared<QStringList>();
    auto opener = std::make_unique<RecordingUrlOpener>(log);
    opener->installed = true;
    SnapchatApi api(std::make_unique<RecordingPasteboard>(log), std::move(opener));
    Sent sent;
    send(api, sticker(), &sent);
    QTRY_COMPARE(sent.calls, 1);
    QVERIFY(!sent.error);
    QCOMPARE(log->last(), u"open snapchat://creativekit/share"_s);
}

QTEST_GUILESS_MAIN(SnapchatApiTest)
#include "SnapchatApiTest.moc"
