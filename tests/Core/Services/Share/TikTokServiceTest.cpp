/*
 * Checks that TikTokService saves the image to the photo library before sharing it. It then sends
 * one request, copied from a pattern with fresh(), holding the saved photo's identifier, the image
 * media type and share format 0. A reply with a message, even an empty one, becomes a tikTok
 * BrivelError carrying the reply's code, while a library failure passes through as a ServiceError
 * and nothing is sent. Scripted requests share one Script, so every copy logs to one list; the
 * last case drives the real TikTokOpenSdk request with a recording opener.
 */
#include "Core/Models/BrivelError.h"
#include "Core/Services/TikTokService.h"
#include "Platform/Share/TikTokOpenSdk.h"
#include "tests/Support/RecordingUrlOpener.h"
#include "tests/Support/FakePhotoLibrary.h"
#include "tests/Support/TaskOutcome.h"

#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// What a scripted request was when it was sent.
struct SentRequest
{
    // The request's address, used to tell apart the requests sent by concurrent shares.
    const void *request = nullptr;
    QStringList localIdentifiers;
    // The starting values differ from what the service should set (image, format 0), so an
    // unchanged field shows up.
    TikTokShareRequest::MediaType mediaType = TikTokShareRequest::MediaType::video;
    int shareFormat = -1;
};

// Shared by the pattern and each fresh copy: the reply they all give and every request they have
// sent.
struct Script
{
    TikTokShareResponse response;
    QList<SentRequest> sent;
};

/// A request whose kit answers `script->response` later; fresh requests share the script.
class ScriptedRequest final : public TikTokShareRequest
{
public:
    explicit ScriptedRequest(std::shared_ptr<Script> script)
        : script(std::move(script))
    {}

    // The copy shares the script, so sends from service-made copies are recorded where the test
    // can read them.
    [[nodiscard]] std::unique_ptr<TikTokShareRequest> fresh() const override
    {
        return std::make_unique<ScriptedRequest>(script);
    }
    void send(Completion completion) override
    {
        // Takes a snapshot of the fields at send time, because the request object may not outlive
        // the share.
        script->sent.append({this, localIdentifiers, mediaType, shareFormat});
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [response = script->response, completion = std::move(completion)] { completion(response); },
            Qt::QueuedConnection);
    }

    std::shared_ptr<Script> script;
};

// Each call builds an equal 8x8 image, so separate calls compare equal.
QImage picture()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    return image;
}

} // namespace

class TikTokServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sharesTheSavedPhoto_data();
    void sharesTheSavedPhoto();
    void refusedLibraryWriteSendsNothing();
    void doesNothingWithoutPngData();
    void sharesAtOnceSendTheirOwnRequests();
    void reportsTheLocalKitsAnswer();
};

// Failure depends on whether a message is present, not on the code: -2 with no message succeeds,
// and -1 with an empty message fails.
void TikTokServiceTest::sharesTheSavedPhoto_data()
{
    QTest::addColumn<int>("errCode");
    QTest::addColumn<std::optional<QString>>("errString");
    QTest::addColumn<bool>("fails");
    QTest::newRow("success") << 0 << std::optional<QString>() << false;
    QTest::newRow("code without message") << -2 << std::optional<QString>() << false;
    QTest::newRow("empty message") << -1 << std::optional(QString()) << true;
    QTest::newRow("message") << -5 << std::optional(u"TikTok is not installed on this device."_s) << true;
}

void TikTokServiceTest::sharesTheSavedPhoto()
{
    QFETCH(int, errCode);
    QFETCH(std::optional<QString>, errString);
    QFETCH(bool, fails);
    auto script = std::make_shared<Script>();
    script->response = {errCode, errString};
    auto library = std::make_shared<FakePhotoLibrary>();
    TikTokService service(std::make_unique<ScriptedRequest>(script), library);

    TaskOutcome<void> outcome;
    capture(service.share(picture()), &outcome);
    QTRY_VERIFY(outcome.done);

    // The library fake gives identifiers in order, so the first saved photo is "fake-photo-1".
    QCOMPARE(library->added, QList<QImage>{picture()});
    QCOMPARE(script->sent.size(), 1);
    const SentRequest &sent = script->sent.constFirst();
    QCOMPARE(sent.localIdentifiers, QStringList{u"fake-photo-1"_s});
    QCOMPARE(sent.mediaType, TikTokShareRequest::MediaType::image);
    QCOMPARE(sent.shareFormat, 0);
    QCOMPARE(bool(outcome.error), fails);
    if (fails) {
        const std::optional<BrivelError> error = failureAs<BrivelError>(outcome);
        QVERIFY(error);
        QCOMPARE(error->errorCase(), BrivelError::Case::tikTok);
        QCOMPARE(error->errCode(), errCode);
        // The BrivelError keeps the reply's code and uses its message as the description.
        QCOMPARE(error->description(), *errString);
    }
}

void TikTokServiceTest::refusedLibraryWriteSendsNothing()
{
    auto script = std::make_shared<Script>();
    auto library = std::make_shared<FakePhotoLibrary>();
    // With failWith set, the fake library refuses the save; its text must reach the caller as a
    // ServiceError, and no request is sent.
    library->failWith = u"The photo cannot be saved: permission denied"_s;
    TikTokService service(std::make_unique<ScriptedRequest>(script), library);

    TaskOutcome<void> outcome;
    capture(service.share(picture()), &outcome);
    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.error.value_or(QString()), *library->failWith);
    QVERIFY(!failureAs<BrivelError>(outcome));
    QVERIFY(failureAs<ServiceError>(outcome));
    QVERIFY(script->sent.isEmpty());
}

// A null image has no PNG data, so nothing is saved or sent and the share still succeeds.
void TikTokServiceTest::doesNothingWithoutPngData()
{
    auto script = std::make_shared<Script>();
    auto library = std::make_shared<FakePhotoLibrary>();
    TikTokService service(std::make_unique<ScriptedRequest>(script), library);
    TaskOutcome<void> outcome;
    capture(service.share(QImage()), &outcome);
    QTRY_VERIFY(outcome.done);
    QVERIFY(!outcome.error);
    QVERIFY(library->added.isEmpty());
    QVERIFY(script->sent.isEmpty());
}

// Two shares started back to back must each send their own copy of the request, with their own
// photo identifiers, while the pattern stays untouched.
void TikTokServiceTest::sharesAtOnceSendTheirOwnRequests()
{
    auto script = std::make_shared<Script>();
    auto library = std::make_shared<FakePhotoLibrary>();
    auto pattern = std::make_unique<ScriptedRequest>(script);
    const ScriptedRequest &started = *pattern;
    TikTokService service(std::move(pattern), library);

    TaskOutcome<void> first, second;
    capture(service.share(picture()), &first);
    capture(service.share(picture()), &second);
    QTRY_VERIFY(first.done && second.done);
    QVERIFY(!first.error && !second.error);
    QCOMPARE(script->sent.size(), 2);
    QVERIFY(script->sent.at(0).request != script->sent.at(1).request);
    QCOMPARE(script->sent.at(0).localIdentifiers, QStringList{u"fake-photo-1"_s});
    QCOMPARE(script->sent.at(1).localIdentifiers, QStringList{u"fake-photo-2"_s});
    QVERIFY(started.localIdentifiers.isEmpty()); // the start-up request is only the pattern
}

void TikTokServiceTest::reportsTheLocalKitsAnswer()
{
    // Uses the real SDK request with only the URL opener recorded; the expected unsupported code
    // and "not installed" text come from that request's own handling.
    TikTokOpenSdk sdk;
    sdk.registerAppId(u"awx1"_s);
    auto opener = std::make_shared<RecordingUrlOpener>();
    auto library = std::make_shared<FakePhotoLibrary>();
    TikTokService service(std::make_unique<TikTokShareRequest>(sdk, opener), library);

    TaskOutcome<void> outcome;
    capture(service.share(picture()), &outcome);
    QTRY_VERIFY(outcome.done);
    const std::optional<BrivelError> error = failureAs<BrivelError>(outcome);
    QVERIFY(error);
    QCOMPARE(error->errCode(), int(TikTokShareResponse::unsupported));
    QCOMPARE(error->description(), u"TikTok is not installed on this device."_s);
    // The photo stays in the library, and the kit named it in the address it would open.
    QCOMPARE(library->added.size(), 1);
    // A single open was attempted, and its URL names the saved photo's identifier.
    QCOMPARE(opener->log->size(), 1);
    QVERIFY(opener->log->constFirst().contains(u"fake-photo-1"_s));
}

QTEST_GUILESS_MAIN(TikTokServiceTest)
#include "TikTokServiceTest.moc"
