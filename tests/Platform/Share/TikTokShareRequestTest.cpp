/*
 * Exercises TikTokShareRequest with a recording URL opener. A request with no registered app
 * answers with a common error. A request for a registered app only asks whether it can open the
 * share address and, finding TikTok absent, answers unsupported. That address is parsed back from
 * the opener's log to check its scheme and query. fresh() makes a new request tied to the same SDK
 * and opener, with identifiers and format reset.
 */
#include "Platform/Share/TikTokOpenSdk.h"
#include "Platform/Share/TikTokShareRequest.h"
#include "tests/Support/RecordingUrlOpener.h"

#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

struct Answered
{
    int calls = 0;
    TikTokShareResponse response;
};

void send(TikTokShareRequest &request, Answered *answered)
{
    request.send([answered](TikTokShareResponse response) {
        ++answered->calls;
        answered->response = std::move(response);
    });
}

} // namespace

class TikTokShareRequestTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failsWithoutARegisteredApp();
    void answersThatTikTokIsAbsent();
    void freshRequestsKeepTheAppAndStartClean();
};

void TikTokShareRequestTest::failsWithoutARegisteredApp()
{
    TikTokShareRequest request;
    Answered answered;
    send(request, &answered);
    // The answer is never given inside send itself.
    QCOMPARE(answered.calls, 0);
    QTRY_COMPARE(answered.calls, 1);
    QCOMPARE(answered.response,
             (TikTokShareResponse{TikTokShareResponse::common, u"The app is not registered with TikTok."_s}));
}

void TikTokShareRequestTest::answersThatTikTokIsAbsent()
{
    TikTokOpenSdk sdk;
    sdk.registerAppId(u"AwX1"_s);
    auto opener = std::make_shared<RecordingUrlOpener>();
    TikTokShareRequest request(sdk, opener);
    // A path containing a space checks that the identifier survives URL encoding; it is read back
    // fully decoded.
    request.localIdentifiers = {u"/pictures/Brivel 1.png"_s};

    Answered answered;
    send(request, &answered);
    QTRY_COMPARE(answered.calls, 1);
    QCOMPARE(answered.response,
             (TikTokShareResponse{TikTokShareResponse::unsupported, u"TikTok is not installed on this device."_s}));

    // The address it would have opened names the app, the media and the photo.
    QCOMPARE(opener->log->size(), 1);
    // Log entries read "canOpen <address>", so dropping that prefix leaves the URL.
    const QUrl asked(opener->log->constFirst().mid(QStringLiteral("canOpen ").size()));
    QCOMPARE(asked.scheme(), QStringView(TikTokShareRequest::shareScheme).toString());
    const QUrlQuery query(asked);
    QCOMPARE(query.queryItemValue(u"client_key"_s), u"AwX1"_s);
    QCOMPARE(query.queryItemValue(u"media_type"_s), u"image"_s);
    QCOMPARE(query.queryItemValue(u"local_identifiers"_s, QUrl::FullyDecoded), u"/pictures/Brivel 1.png"_s);
    QCOMPARE(query.queryItemValue(u"callback_scheme"_s), sdk.callbackScheme());
}

void TikTokShareRequestTest::freshRequestsKeepTheAppAndStartClean()
{
    TikTokOpenSdk sdk;
    sdk.registerAppId(u"awx1"_s);
    auto opener = std::make_shared<RecordingUrlOpener>();
    TikTokShareRequest pattern(sdk, opener);
    // Values set on the pattern that fresh() must not carry over.
    pattern.localIdentifiers = {u"old"_s};
    pattern.shareFormat = 3;

    const std::unique_ptr<TikTokShareRequest> fresh = pattern.fresh();
    QVERIFY(fresh->localIdentifiers.isEmpty());
    QCOMPARE(fresh->shareFormat, 0);
    QCOMPARE(fresh->mediaType, TikTokShareRequest::MediaType::image);
    QCOMPARE(QUrlQuery(fresh->shareAddress()).queryItemValue(u"client_key"_s), u"awx1"_s);
    Answered answered;
    send(*fresh, &answered);
    QTRY_COMPARE(answered.calls, 1);
    // One log entry shows that the fresh request used the same opener and asked once.
    QCOMPARE(opener->log->size(), 1);
}

QTEST_GUILESS_MAIN(TikTokShareRequestTest)
#include "TikTokShareRequestTest.moc"
