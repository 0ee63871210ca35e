/*
 * Tests the pet-selection view model over a SelectionRig, whose hub runs the real quota check and
 * request while the albums and generations feeds are sent by hand and requests can be held. The
 * selection helper wires a model for theme t1 and lists trained album a1. The tests cover the
 * weekly quota check before a request, which waits up to setQuotaWait for the generations list,
 * and how each cloud answer is shown. They also check that one request runs at a time, that a
 * request outlives its view model, and that a returned generation is presented only while the
 * screen shows. Each test builds its own rig and resets it first.
 */
#include "Core/Lists/AlbumListModel.h"
#include "Look/BrivelAlertState.h"
#include "Themes/SelectPetViewMV.h"
#include "tests/Themes/Selection/SelectionHub.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// A view model over the rig, for theme "t1", with the trained album "a1" listed.
std::unique_ptr<SelectPetViewMV> selection(SelectionRig &rig)
{
    auto vm = std::make_unique<SelectPetViewMV>();
    vm->setManager(&rig.hub);
    vm->setAnalytics(&rig.services.analyticsManager);
    vm->setNotifications(&rig.services.notificationManager);
    vm->setTheme(rig.hub.theme(u"t1"_s, u"Oil"_s, QString()));
    vm->appeared();
    // a2 is pending, so it stays out of the listed albums; onlyOneRequestAtATime relies on that.
    rig.hub.sendAlbums({QVariantMap{{u"id"_s, u"a1"_s}, {u"status"_s, u"trained"_s}},
                        QVariantMap{{u"id"_s, u"a2"_s}, {u"status"_s, u"pending"_s}}});
    return vm;
}

} // namespace

class SelectPetViewMVTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Keeps settings written by the hub in test locations.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void quota_data();
    void quota();
    void answer_data();
    void answer();
    void onlyOneRequestAtATime();
    void viewModelGoneMidRequest_data();
    void viewModelGoneMidRequest();
    void presentedOnlyOnScreen_data();
    void presentedOnlyOnScreen();
};

void SelectPetViewMVTest::quota_data()
{
    QTest::addColumn<int>("generations"); // -1: the list never loads
    QTest::addColumn<int>("sendAfterMs");
    QTest::addColumn<int>("waitMs"); // how long the check waits for the list
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("alertMessage");
    QTest::addColumn<bool>("answerCloses");
    const QStringList sent{u"a1/t1"_s};
    const int long_ = 24 * 3600 * 1000; // longer than any test: only the list's arrival ends the wait
    // Two of three used: the request goes out as "a1/t1" and only the request event is logged.
    QTest::newRow("under the limit") << 2 << 0 << long_ << 3 << sent << QStringList{u"generationRequest"_s} << QString() << false;
    // Three of three used: nothing is sent, the limit event is logged, the alert names the
    // maximum, and answering it closes the screen.
    QTest::newRow("at the limit")
        << 3 << 0 << long_ << 3 << QStringList() << QStringList{u"generationLimit"_s}
        << u"Sorry, limit of generation reached this week (max: 3)"_s << true;
    // A limit of 0 refuses even with no generations at all.
    QTest::newRow("a limit of 0") << 0 << 0 << long_ << 0 << QStringList() << QStringList{u"generationLimit"_s}
                                  << u"Sorry, limit of generation reached this week (max: 0)"_s << true;
    // The list arrives 100 ms after the request, while the check is still waiting, and the request
    // goes through.
    QTest::newRow("the list arrives while the check waits")
        << 0 << 100 << long_ << 3 << sent << QStringList{u"generationRequest"_s} << QString() << false;
    // The list never arrives and the 20 ms wait runs out: no request, no event, a generic error
    // alert, and answering it keeps the screen open.
    QTest::newRow("the list is slower than the wait")
        << -1 << 0 << 20 << 3 << QStringList() << QStringList()
        << u"Sorry something went wrong, please try again or contact us"_s << false;
}

void SelectPetViewMVTest::quota()
{
    QFETCH(int, generations);
    QFETCH(int, sendAfterMs);
    QFETCH(int, waitMs);
    QFETCH(int, limit);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, events);
    QFETCH(QString, alertMessage);
    QFETCH(bool, answerCloses);
    SelectionRig rig;
    rig.hub.reset();
    // The limit goes in through remote config before the view model exists.
    rig.hub.setWeeklyGenerationLimit(limit);
    const auto vm = selection(rig);
    vm->setQuotaWait(std::chrono::milliseconds(waitMs));
    // A delayed send uses a timer owned by the hub, so the timer goes away with the rig.
    if (generations >= 0 && sendAfterMs == 0)
        rig.hub.sendGenerations(generations);
    else if (generations >= 0)
        QTimer::singleShot(sendAfterMs, &rig.hub, [&rig, generations] { rig.hub.sendGenerations(generations); });

    vm->requestGeneration(u"a1"_s);
    // Waits for either end state: a generation presented, or the request flag cleared after a
    // refusal.
    QTRY_VERIFY(vm->presentsGeneration() || !vm->generationRequested());
    QCOMPARE(rig.hub.requests(), requests);
    QCOMPARE(rig.services.analytics.events, events);
    QCOMPARE(vm->alertState()->isPresented(), !alertMessage.isEmpty());
    QCOMPARE(vm->alertState()->message(), alertMessage);

    // The spy starts after the alert is shown, so it counts only the dismissal caused by
    // answering.
    QSignalSpy closes(vm.get(), &SelectPetViewMV::dismissRequested);
    vm->alertAnswered();
    QCOMPARE(closes.count(), answerCloses ? 1 : 0);
}

void SelectPetViewMVTest::answer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("presents");
    QTest::addColumn<QString>("screenAlert");
    QTest::addColumn<bool>("hubReported");
    QTest::newRow("a generation") << u"generation"_s << true << QString() << false;
    // A refusal is reported by the hub through the logger; the screen shows no alert of its own.
    QTest::newRow("a refusal the hub reports") << u"refusal"_s << false << QString() << true;
    // With no answer and no report from the hub, the screen raises its own "Oops" alert.
    QTest::newRow("nothing, unexplained") << u"silent"_s << false << u"Oops"_s << false;
}

void SelectPetViewMVTest::answer()
{
    QFETCH(QString, answer);
    QFETCH(bool, presents);
    QFETCH(QString, screenAlert);
    QFETCH(bool, hubReported);
    SelectionRig rig;
    rig.hub.reset();
    rig.hub.answer = answer;
    // No generations this week, so the quota check passes at once.
    rig.hub.sendGenerations(0);
    const auto vm = selection(rig);
    QSignalSpy reported(&rig.services.logger, &Logger::alertErrorAssigned);

    vm->requestGeneration(u"a1"_s);
    // The first wait proves the request reached the hub before the outcome is checked.
    QTRY_VERIFY(!rig.hub.requests().isEmpty());
    QTRY_VERIFY(vm->presentsGeneration() || !vm->generationRequested());
    QCOMPARE(vm->presentsGeneration(), presents);
    QCOMPARE(vm->generationRequested(), presents);
    QCOMPARE(vm->alertState()->isPresented(), !screenAlert.isEmpty());
    QCOMPARE(vm->alertState()->title(), screenAlert);
    QCOMPARE(reported.count(), hubReported ? 1 : 0);
    // id g1 comes from the cloud reply, the album and theme from the request, and the status is
    // pending.
    if (presents) {
        const auto generation = vm->generation();
        QCOMPARE(generation.id, u"g1"_s);
        QCOMPARE(generation.albumId, u"a1"_s);
        QCOMPARE(generation.themeId, u"t1"_s);
        QCOMPARE(toString(generation.status), u"pending"_s);
        vm->generationDismissed();
        QVERIFY(!vm->presentsGeneration());
        QVERIFY(!vm->generationRequested());
    }
}

// Requests are held at the hub, so a first request stays in flight while more taps arrive.
void SelectPetViewMVTest::onlyOneRequestAtATime()
{
    SelectionRig rig;
    rig.hub.reset();
    rig.hub.sendGenerations(0);
    rig.hub.holdRequests = true;
    const auto vm = selection(rig);
    QCOMPARE(vm->albums()->count(), 1);

    // An album that is not listed is ignored outright and sets no request flag.
    vm->requestGeneration(u"a2"_s); // pending: not listed
    QVERIFY(!vm->generationRequested());
    vm->requestGeneration(u"a1"_s);
    // Further taps while a request is in flight, straight away or 50 ms later, start nothing new.
    vm->requestGeneration(u"a1"_s);
    QTest::qWait(50);
    vm->requestGeneration(u"a1"_s);
    rig.hub.holdRequests = false;
    rig.hub.releaseAll();
    QTRY_VERIFY(vm->presentsGeneration());
    // Only one request reached the cloud and one request event was logged.
    QCOMPARE(rig.hub.requests(), QStringList{u"a1/t1"_s});
    QCOMPARE(rig.services.analytics.events, QStringList{u"generationRequest"_s});
}

void SelectPetViewMVTest::viewModelGoneMidRequest_data()
{
    QTest::addColumn<bool>("duringQuotaCheck"); // else while the hub asks the cloud
    QTest::newRow("while the quota is checked") << true;
    QTest::newRow("while the request runs") << false;
}

// Leaving with the back arrow does not stop the request; nothing is left to show it.
void SelectPetViewMVTest::viewModelGoneMidRequest()
{
    QFETCH(bool, duringQuotaCheck);
    SelectionRig rig;
    rig.hub.reset();
    // Without a generations list the request sticks on the quota check, helped by the 24 h wait;
    // with one it passes the check and sticks in the held hub call.
    if (!duringQuotaCheck)
        rig.hub.sendGenerations(0);
    rig.hub.holdRequests = !duringQuotaCheck;
    auto vm = selection(rig);
    vm->setQuotaWait(24h);
    vm->requestGeneration(u"a1"_s);
    QTest::qWait(20);
    // Nothing has reached the cloud yet, whichever step the request is waiting at.
    QVERIFY(rig.hub.requests().isEmpty());
    vm.reset();
    // Unblocks the step the request waits at, after the view model is gone.
    if (duringQuotaCheck)
        rig.hub.sendGenerations(0);
    else
        rig.hub.releaseAll();
    // The request still completes and is logged exactly once.
    QTRY_COMPARE(rig.hub.requests(), QStringList{u"a1/t1"_s});
    QCOMPARE(rig.services.analytics.events, QStringList{u"generationRequest"_s});
    // Lets any late work after the answer run inside this test.
    QTest::qWait(20);
}

void SelectPetViewMVTest::presentedOnlyOnScreen_data()
{
    QTest::addColumn<bool>("awayWhenItReturns");
    QTest::newRow("on screen when it returns") << false;
    QTest::newRow("away when it returns, presented on the return") << true;
}

// A generation that returns while the user is on another tab waits for this screen to show.
void SelectPetViewMVTest::presentedOnlyOnScreen()
{
    QFETCH(bool, awayWhenItReturns);
    SelectionRig rig;
    rig.hub.reset();
    rig.hub.sendGenerations(0);
    rig.hub.holdRequests = true;
    const auto vm = selection(rig);
    // Counts presentation changes, which must total one before dismissal.
    QSignalSpy presented(vm.get(), &SelectPetViewMV::presentsGenerationChanged);
    vm->requestGeneration(u"a1"_s);
    if (awayWhenItReturns)
        vm->disappeared();
    rig.hub.releaseAll();
    // The generation is held either way; only its presentation depends on the screen being shown.
    QTRY_VERIFY(vm->hasGeneration());
    QCOMPARE(vm->presentsGeneration(), !awayWhenItReturns);
    QVERIFY(vm->generationRequested());
    if (awayWhenItReturns) {
        // Waiting changes nothing while the screen is away; the next appearance presents it.
        QTest::qWait(20);
        QVERIFY(!vm->presentsGeneration());
        vm->appeared();
        QVERIFY(vm->presentsGeneration());
    }
    // The cover hides the screen: it stays up until it closes.
    vm->disappeared();
    QVERIFY(vm->presentsGeneration());
    // One change in all: being covered did not toggle the presentation off.
    QCOMPARE(presented.count(), 1);
    vm->generationDismissed();
    QVERIFY(!vm->presentsGeneration());
    QVERIFY(!vm->generationRequested());
    // Once dismissed, a later appearance presents nothing again.
    vm->appeared();
    QVERIFY(!vm->presentsGeneration());
}

// Runs with a full application, as the view models may need one.
QTEST_MAIN(SelectPetViewMVTest)
#include "SelectPetViewMVTest.moc"
