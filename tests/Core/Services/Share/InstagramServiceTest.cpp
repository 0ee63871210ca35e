/*
 * Checks that InstagramService shares an image to Stories. It checks the stories URL first, puts
 * the image's PNG bytes on the pasteboard under the background-image key, and only then opens the
 * URL. The pasteboard and URL opener fakes write into one shared log, so the test sees the order
 * of these steps across both objects. A null image, which has no PNG data, must finish without
 * error and without touching either fake.
 */
#include "Core/Services/InstagramService.h"
#include "tests/Platform/Share/RecordingPasteboard.h"
#include "tests/Support/RecordingUrlOpener.h"
#include "tests/Support/TaskOutcome.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

class InstagramServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setsTheBackgroundBeforeOpeningStories_data();
    void setsTheBackgroundBeforeOpeningStories();
    void doesNothingWithoutPngData();
};

// The installed flag and the app id vary, yet every row expects the same three steps and success.
void InstagramServiceTest::setsTheBackgroundBeforeOpeningStories_data()
{
    QTest::addColumn<QString>("appId");
    QTest::addColumn<bool>("installed");
    QTest::newRow("instagram installed") << u"1234567890123456"_s << true;
    QTest::newRow("instagram absent") << u"1234567890123456"_s << false;
    QTest::newRow("no app id") << QString() << false;
}

void InstagramServiceTest::setsTheBackgroundBeforeOpeningStories()
{
    QFETCH(QString, appId);
    QFETCH(bool, installed);
    // One log shared by both fakes records the order of calls across the pasteboard and the
    // opener.
    auto log = std::make_shared<QStringList>();
    auto pasteboard = std::make_shared<RecordingPasteboard>(log);
    auto opener = std::make_shared<RecordingUrlOpener>(log);
    opener->installed = installed;
    InstagramService service(appId, pasteboard, opener);
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);

    TaskOutcome<void> outcome;
    capture(service.share(image), &outcome);
    QTRY_VERIFY(outcome.done);
    QVERIFY(!outcome.error);

    // The app id is appended unchanged; with no app id the URL ends in "source_application=".
    const QString url = u"instagram-stories://share?source_application="_s + appId;
    // The background is written between the canOpen check and the open, never after the open.
    QCOMPARE(*log, (QStringList{u"canOpen "_s + url, u"pasteboard"_s, u"open "_s + url}));
    const QList<PasteboardItem> items = pasteboard->items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.constFirst().keys(), QStringList{u"com.instagram.sharedSticker.backgroundImage"_s});
    // The decoded PNG is converted back to the source format before comparing, because decoding
    // may give a different format.
    const QImage sent = QImage::fromData(items.constFirst().first().toByteArray(), "PNG");
    QCOMPARE(sent.convertToFormat(QImage::Format_ARGB32_Premultiplied), image);
    // No expiry, not limited to this device; no options for the open either.
    QCOMPARE(pasteboard->lastOptions, PasteboardOptions{});
    QVERIFY(opener->lastOptions.isEmpty());
}

// A null image cannot be encoded, so sharing ends with no error and no calls on either fake.
void InstagramServiceTest::doesNothingWithoutPngData()
{
    auto log = std::make_shared<QStringList>();
    InstagramService service(u"1"_s, std::make_shared<RecordingPasteboard>(log), std::make_shared<RecordingUrlOpener>(log));
    TaskOutcome<void> outcome;
    capture(service.share(QImage()), &outcome);
    QTRY_VERIFY(outcome.done);
    QVERIFY(!outcome.error);
    QVERIFY(log->isEmpty());
}

QTEST_GUILESS_MAIN(InstagramServiceTest)
#include "InstagramServiceTest.moc"
