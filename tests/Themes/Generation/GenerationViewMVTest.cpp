// The generation screen's view model over a hub whose feeds are driven by hand: the document
// subscription per appearance, and the retry's quota check, request, events and alerts.
#include "Core/Hub/BrivelManager.h"
#include "Look/BrivelAlertState.h"
#include "Themes/GenerationViewMV.h"
#include "tests/Support/FakeFirestoreService.h"
#include "tests/Support/FakeServiceGraph.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// The database service with each generation document's feed driven by hand.
class DocumentFirestore : public FakeFirestoreService
{
public:
    using FakeFirestoreService::FakeFirestoreService;

    // Every id is logged in `asked`, but one shared subject answers all of them, so the test can
    // tell how many subscriptions are live from `document`'s subscriber count, whichever
    // generation was asked for.
    Reactive::Publisher<std::optional<Generation>> generationPublisher(QString id) override
    {
        asked << id;
        return document.publisher();
    }

    QStringList asked;
    // One feed for every generation document: `send` delivers a value, `send(std::nullopt)` stands
    // for a snapshot that did not decode, and `fail` ends the listener with an error.
    Reactive::Subject<std::optional<Generation>> document;
};

// Album "a1", theme "t1" and user "u1" are fixed, `themeName` is empty unless given, and
// `createdAt` is left as default-constructed.
Generation record(const QString &id, Generation::Status status, const QString &themeName = {})
{
    Generation g;
    g.id = id;
    g.albumId = u"a1"_s;
    g.themeId = u"t1"_s;
    g.themeName = themeName;
    g.status = status;
    g.userId = u"u1"_s;
    return g;
}

/// The graph's services with the hand-driven database service under a real hub.
struct Fixture
{
    // Members are built in declaration order: the graph first, then the database service on its
    // logger, then the hub on the graph's services with that database service, so this order must
    // stay.
    FakeServiceGraph s;
    DocumentFirestore firestore{s.logger};
    BrivelManager hub{s.hubServices(firestore)};
    GenerationViewMV vm;

    Fixture()
    {
        // A weekly quota of 2: the "at the limit" row loads 2 counted generations and expects
        // "(max: 2)" in the alert.
        s.remoteConfigClient.setActiveValues(QJsonObject{{u"request_generation_per_week"_s, 2}});
        // Signed in as the auth client reports it, so its first report keeps the user.
        s.authClient.setCurrentUser(Cloud::AuthUser{u"u1"_s});
        // One event-loop turn runs whatever setting the current user queued before the auth
        // service gets the same id.
        QTest::qWait(1);
        s.auth.setUserId(u"u1"_s);
        vm.setManager(&hub);
        vm.setAnalytics(&s.analyticsManager);
        // The screen opens on a failed generation "g1"; `retry` checks that it still shows g1 and
        // `failed()` afterwards.
        vm.setGeneration(record(u"g1"_s, Generation::Status::Failed));
    }

    /// The user's list, as its feed delivers it: `used` generations this week that count.
    void loadGenerations(int used)
    {
        // Each entry is a success stamped now, so all of them count toward this week's quota; used
        // = 0 still sends an empty list, which is what ends a pending quota check.
        QList<Generation> list;
        for (int i = 0; i < used; ++i) {
            Generation g = record(u"w%1"_s.arg(i), Generation::Status::Success);
            g.createdAt = Cloud::Timestamp::now();
            list << g;
        }
        firestore.generations.send(list);
    }
    /// "GenerateImagesFromAlbum" answers with `answer`: "id", "noId" or "fail".
    void answerWith(const QString &answer)
    {
        // `answer` is captured by value. "fail" throws, "noId" succeeds with empty data, and "id"
        // returns generation "g2".
        s.functionsClient.respond = [answer](const QString &, const Cloud::Value &) -> Cloud::Value {
            if (answer == u"fail")
                throw ServiceError(u"Refused."_s);
            Cloud::FieldMap data;
            if (answer == u"id")
                data.insert(u"generation_id"_s, u"g2"_s);
            return Cloud::FieldMap{{u"success"_s, true}, {u"data"_s, data}};
        };
    }
    [[nodiscard]] int generationCalls() const
    {
        // Only calls to this one function are counted, whatever else the functions client was
        // asked.
        return int(std::count_if(s.functionsClient.calls.cbegin(), s.functionsClient.calls.cend(),
                                 [](const auto &call) { return call.name == u"GenerateImagesFromAlbum"; }));
    }
};

} // namespace

class GenerationViewMVTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Standard paths point at test locations for every test in this class.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void followsTheDocumentShownAtEachAppearance();
    void aFailedListenerKeepsWhatIsShown();
    void retry_data();
    void retry();
    void retryWaitsForTheUsersGenerations();
    void tapsDuringTheQuotaCheckAreIgnored();
    void destroyedWhileRetrying();
};

void GenerationViewMVTest::followsTheDocumentShownAtEachAppearance()
{
    Fixture f;
    f.vm.appeared();
    f.vm.appeared(); // an appearance without a disappearance in between keeps one subscription
    QCOMPARE(f.firestore.asked, QStringList({u"g1"_s, u"g1"_s}));
    // Two appearances asked twice yet leave one subscriber, so the second subscription replaced
    // the first.
    QCOMPARE(f.firestore.document.publisher().subscriberCount(), std::size_t(1));

    f.firestore.document.send(record(u"g1"_s, Generation::Status::Pending, u"Noir"_s));
    QCOMPARE(f.vm.generation().themeName, u"Noir"_s);
    QCOMPARE(f.vm.badgeText(), u"In progress"_s);
    f.firestore.document.send(std::nullopt); // a snapshot that did not decode
    // An undecoded snapshot leaves the last good generation on screen.
    QCOMPARE(f.vm.generation().themeName, u"Noir"_s);

    QSignalSpy following(&f.vm, &GenerationViewMV::followingChanged);
    f.vm.disappeared();
    QVERIFY(!f.vm.following());
    QCOMPARE(following.count(), 1);
    // With no subscriber left, the next send reaches nothing, so the shown name stays "Noir".
    QCOMPARE(f.firestore.document.publisher().subscriberCount(), std::size_t(0));
    f.firestore.document.send(record(u"g1"_s, Generation::Status::Success, u"Unseen"_s));
    QCOMPARE(f.vm.generation().themeName, u"Noir"_s);

    // The next appearance follows the generation shown then.
    f.vm.setGeneration(record(u"g5"_s, Generation::Status::New));
    // The new appearance subscribes to g5, the generation shown now, and not to g1.
    f.vm.appeared();
    QCOMPARE(f.firestore.asked.last(), u"g5"_s);
    QCOMPARE(f.firestore.document.publisher().subscriberCount(), std::size_t(1));
}

void GenerationViewMVTest::aFailedListenerKeepsWhatIsShown()
{
    Fixture f;
    f.vm.appeared();
    f.firestore.document.send(record(u"g1"_s, Generation::Status::Pending, u"Kept"_s));
    // A listener error leaves both the name and the status of the last value.
    f.firestore.document.fail(ServiceError(u"Listener broke."_s));
    QCOMPARE(f.vm.generation().themeName, u"Kept"_s);
    QVERIFY(f.vm.generation().status == Generation::Status::Pending);
}

void GenerationViewMVTest::retry_data()
{
    // Per row: counted generations this week, the function's answer, the expected alert, analytics
    // events, calls made, whether the request counts as made, and errors logged.
    QTest::addColumn<int>("used");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("alertTitle");
    QTest::addColumn<QString>("alertMessage");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("calls");
    QTest::addColumn<bool>("requested");
    QTest::addColumn<int>("loggedErrors");

    // 1 of 2 used, so the call goes out and the returned id brings the success alert.
    QTest::newRow("allowed, a generation returned")
        << 1 << u"id"_s << u"Generation requested"_s
        << u"We launched the generation of your photos. We will send a push notification when ready, then check "
           "\"Generations\" tab to enjoy the results!"_s
        << QStringList{u"generationRequest"_s} << 1 << true << 0;
    // A success without an id still counts as requested and logs one error.
    QTest::newRow("allowed, no generation id")
        << 0 << u"noId"_s << u"Oops"_s << u"Sorry something went wrong, please try again or contact us"_s
        << QStringList{u"generationRequest"_s} << 1 << true << 1;
    QTest::newRow("allowed, the call fails")
        << 1 << u"fail"_s << u"Oops"_s << u"Sorry something went wrong, please try again or contact us"_s
        << QStringList{u"generationRequest"_s} << 1 << true << 1;
    // 2 of 2 used: no call, a limit event instead of a request event, and the screen can retry
    // later.
    QTest::newRow("at the limit")
        << 2 << u"id"_s << u"Max weekly generations reached"_s
        << u"Sorry, limit of generation reached this week (max: 2)"_s << QStringList{u"generationLimit"_s} << 0
        << false << 0;
}

void GenerationViewMVTest::retry()
{
    QFETCH(int, used);
    QFETCH(QString, answer);
    QFETCH(QString, alertTitle);
    QFETCH(QString, alertMessage);
    QFETCH(QStringList, events);
    QFETCH(int, calls);
    QFETCH(bool, requested);
    QFETCH(int, loggedErrors);

    Fixture f;
    // Counts every error the logger assigns to an alert during the retry.
    QSignalSpy errors(&f.s.logger, &Logger::alertErrorAssigned);
    f.loadGenerations(used);
    f.answerWith(answer);
    f.vm.retry();
    // The alert comes only after the asynchronous quota check and call, hence the polling check.
    QTRY_VERIFY(f.vm.alertState()->isPresented());
    QCOMPARE(f.vm.alertState()->title(), alertTitle);
    QCOMPARE(f.vm.alertState()->message(), alertMessage);
    QCOMPARE(f.s.analytics.events, events);
    QCOMPARE(f.generationCalls(), calls);
    QCOMPARE(errors.count(), loggedErrors);
    QTRY_COMPARE(f.vm.generationRequested(), requested);
    // A screen can retry exactly when no request was made.
    QCOMPARE(f.vm.canRetry(), !requested);
    // The screen keeps the generation it was opened with.
    QCOMPARE(f.vm.generation().id, u"g1"_s);
    QVERIFY(f.vm.failed());
}

void GenerationViewMVTest::retryWaitsForTheUsersGenerations()
{
    Fixture f;
    f.answerWith(u"id"_s);
    f.vm.retry();
    // Without the user's generations the quota check waits: after 50 ms there is no call or alert,
    // and retry stays disabled.
    QTest::qWait(50);
    QCOMPARE(f.generationCalls(), 0);
    QVERIFY(!f.vm.alertState()->isPresented());
    QVERIFY(!f.vm.canRetry());

    f.loadGenerations(0);
    // The list's arrival resumes the pending retry, which then makes its single call.
    QTRY_COMPARE(f.generationCalls(), 1);
    QTRY_COMPARE(f.vm.alertState()->title(), u"Generation requested"_s);
}

void GenerationViewMVTest::tapsDuringTheQuotaCheckAreIgnored()
{
    Fixture f;
    f.answerWith(u"id"_s);
    f.vm.retry();
    f.vm.retry();
    f.loadGenerations(0);
    f.vm.retry();
    QTRY_VERIFY(f.vm.alertState()->isPresented());
    // The extra wait gives any second request time to show before the call count is checked.
    QTest::qWait(50);
    QCOMPARE(f.generationCalls(), 1);
    QCOMPARE(f.s.analytics.events, QStringList{u"generationRequest"_s});
}

// A retry tapped before the screen closed is still requested; nothing is left to show it.
void GenerationViewMVTest::destroyedWhileRetrying()
{
    Fixture f;
    f.answerWith(u"id"_s);
    // A heap view model so it can be deleted mid-retry; the fixture's own view model never retries
    // here.
    auto *vm = new GenerationViewMV;
    vm->setManager(&f.hub);
    vm->setAnalytics(&f.s.analyticsManager);
    vm->setGeneration(record(u"g1"_s, Generation::Status::Failed));
    vm->retry();
    delete vm; // during the quota check
    f.loadGenerations(0);
    QTRY_COMPARE(f.generationCalls(), 1);
    QCOMPARE(f.s.analytics.events, QStringList{u"generationRequest"_s});
    // Waiting confirms the deletion did not lead to a second call.
    QTest::qWait(50);
    QCOMPARE(f.generationCalls(), 1);

    // No analytics this time. The list is already loaded, so the retry goes straight to the call,
    // and the count reaches 2.
    vm = new GenerationViewMV;
    vm->setManager(&f.hub);
    vm->setGeneration(record(u"g1"_s, Generation::Status::Failed));
    vm->retry();
    QTRY_COMPARE(f.generationCalls(), 2);
    delete vm; // during the request
    // The wait lets the answer arrive after the view model is gone.
    QTest::qWait(50);
}

// The class is declared in this file, so its moc output is included below.
QTEST_MAIN(GenerationViewMVTest)

#include "GenerationViewMVTest.moc"
