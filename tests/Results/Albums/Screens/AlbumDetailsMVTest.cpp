// The album details' view model over the fake graph: the quota that cannot be told, the wait for
// the user's albums, the permission paths, the live album and a view model deleted mid-request.
#include "Look/BrivelAlertState.h"
#include "Results/AlbumDetailsMV.h"
#include "tests/Results/Albums/Screens/AlbumsFixtures.h"
#include "tests/Support/RecordingBrivelManager.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// A graph, its hub and fixtures, and a view model wired to them, showing album "a1".
struct Screen
{
    Screen()
    {
        // The auth client reports its (empty) first state on a later turn: sign in after it.
        QTest::qWait(10);
        hub.reset();
        fixtures.reset();
        fixtures.putAlbum(u"a1"_s, u"Rex"_s, u"new"_s, QStringList{u"file:///p1.jpg"_s});
        vm = std::make_unique<AlbumDetailsMV>();
        vm->setManager(&hub);
        vm->setNotifications(&services.notificationManager);
        vm->setAnalytics(&services.analyticsManager);
        vm->setLinkOpener(&services.linkOpener);
        vm->setAlbum(fixtures.album(u"a1"_s, u"Rex"_s, u"new"_s, QStringList{u"file:///p1.jpg"_s}));
    }

    FakeServiceGraph services;
    RecordingBrivelManager hub{services};
    AlbumsFixtures fixtures{services};
    std::unique_ptr<AlbumDetailsMV> vm;
};

} // namespace

class AlbumDetailsMVTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void quotaThatCannotBeToldShowsTheCatchAllAtOnce_data()
    {
        QTest::addColumn<bool>("signedOut"); // else the albums' listener failed
        QTest::newRow("no user signed in") << true;
        QTest::newRow("the albums' listener failed") << false;
    }
    void quotaThatCannotBeToldShowsTheCatchAllAtOnce()
    {
        QFETCH(bool, signedOut);
        Screen screen;
        // An answer that waited for the albums would not come before the test gives up.
        screen.vm->setQuotaWait(24h);
        if (signedOut) {
            screen.hub.setSignedIn(false);
        } else {
            QTRY_VERIFY(screen.hub.userAlbumsLoaded());
            screen.services.database.failListeners(ServiceError(u"Listener refused."_s));
            QVERIFY(!screen.hub.userAlbumsLoaded());
        }
        screen.vm->requestTraining();
        QTRY_VERIFY(!screen.vm->trainingRequested());
        QVERIFY(screen.vm->alertState()->isPresented());
        QCOMPARE(screen.vm->alertState()->title(), u"Oops"_s);
        QVERIFY(screen.fixtures.trainingCalls().isEmpty());
        QVERIFY(screen.fixtures.events().isEmpty());
        QVERIFY(screen.vm->album().status == Album::Status::New);
    }

    void requestWaitsForTheAlbumsToLoad()
    {
        Screen screen;
        screen.vm->setQuotaWait(24h);
        // Signed in again: the albums are on their way, their first snapshot a turn later.
        screen.hub.setSignedIn(false);
        screen.hub.setSignedIn(true);
        QVERIFY(!screen.hub.userAlbumsLoaded());
        screen.vm->requestTraining();
        QVERIFY(screen.vm->trainingRequested());
        QVERIFY(screen.fixtures.trainingCalls().isEmpty());
        QTRY_COMPARE(screen.fixtures.trainingCalls().size(), 1);
        QTRY_VERIFY(!screen.vm->trainingRequested());
        QVERIFY(screen.vm->album().status == Album::Status::Pending);
        QCOMPARE(screen.fixtures.events(), QStringList{u"trainingRequest"_s});
        QVERIFY(!screen.vm->alertState()->isPresented());
    }

    void permissionNotGrantedOpensTheSettingsPage_data()
    {
        QTest::addColumn<QList<bool>>("answers"); // the prompt's answer for each tap; none: no prompt
        QTest::addColumn<int>("settingsSwitch");  // -1: the page is left alone, else the switch set
        QTest::addColumn<int>("opened");
        QTest::addColumn<bool>("buttonAfter");
        QTest::newRow("refused, then allowed on the page") << QList<bool>{false} << 1 << 1 << false;
        QTest::newRow("refused, the page left alone") << QList<bool>{false} << -1 << 1 << true;
        QTest::newRow("refused, switched off on the page") << QList<bool>{false} << 0 << 1 << true;
        QTest::newRow("already refused: no prompt, the page again, allowed")
            << QList<bool>{false, false} << 1 << 2 << false;
        QTest::newRow("granted") << QList<bool>{true} << -1 << 0 << false;
    }
    void permissionNotGrantedOpensTheSettingsPage()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(int, settingsSwitch);
        QFETCH(int, opened);
        QFETCH(bool, buttonAfter);
        Screen screen;
        NotificationCenter &center = screen.services.notificationCenter;
        screen.fixtures.setNotificationStatus(u"notDetermined"_s);
        QVERIFY(screen.vm->showsNotificationButton());
        for (int tap = 0; tap < answers.size(); ++tap) {
            QSignalSpy done(&screen.services.linkOpener, &LinkOpener::opened);
            screen.vm->enableNotifications();
            if (tap == 0) {
                QTRY_VERIFY(screen.fixtures.permissionPromptShown());
                screen.vm->enableNotifications(); // a second tap while the prompt is up
                screen.fixtures.answerPermissionPrompt(answers[tap]);
            }
            if (answers[tap]) {
                QTRY_VERIFY(!screen.vm->showsNotificationButton());
                continue;
            }
            QTRY_COMPARE(done.count(), 1);
            QVERIFY(!screen.fixtures.permissionPromptShown());
            QVERIFY(center.settingsPageVisible());
            if (tap + 1 < answers.size())
                center.closeSettingsPage();
        }
        if (settingsSwitch >= 0)
            center.setNotificationsAllowed(settingsSwitch == 1);
        // Back from the page, the app reads the status again.
        center.closeSettingsPage();
        QTRY_COMPARE(screen.vm->showsNotificationButton(), buttonAfter);
        QTest::qWait(20);
        QCOMPARE(screen.vm->showsNotificationButton(), buttonAfter);
        const QStringList expected(opened, LinkOpener::notificationSettingsUrl().toString());
        QCOMPARE(screen.fixtures.openedUrls(), expected);
    }

    // Not given an album: nothing to show, no listener, no training call, no mail.
    void withoutAnAlbumNothingStarts()
    {
        Screen screen;
        AlbumDetailsMV empty;
        empty.setManager(&screen.hub);
        empty.setAnalytics(&screen.services.analyticsManager);
        empty.setLinkOpener(&screen.services.linkOpener);
        const int listens = screen.fixtures.listenCalls();
        empty.appeared();
        QVERIFY(!empty.hasAlbum());
        QVERIFY(!empty.following());
        QCOMPARE(screen.fixtures.listenCalls(), listens);
        QCOMPARE(empty.badgeText(), QString());
        QCOMPARE(empty.panelTitle(), QString());
        QVERIFY(!empty.showsTrainingArea() && !empty.showsPhotos() && !empty.showsBrowseThemes());
        empty.requestTraining();
        QVERIFY(!empty.trainingRequested());
        empty.contactSupport();
        QTest::qWait(20);
        QVERIFY(screen.fixtures.trainingCalls().isEmpty());
        QVERIFY(screen.fixtures.openedUrls().isEmpty());
    }

    void liveAlbumKeepsTheLastOneOnGapsAndFailures()
    {
        Screen screen;
        const int before = screen.fixtures.listenCalls();
        screen.vm->appeared();
        QCOMPARE(screen.vm->subscriptionCount(), 1);
        screen.fixtures.putAlbum(u"a1"_s, u"Rex"_s, u"trained"_s, QStringList{u"file:///p1.jpg"_s, u"file:///p2.jpg"_s});
        QTRY_VERIFY(screen.vm->album().status == Album::Status::Trained);
        QCOMPARE(screen.vm->images().size(), 2);

        screen.fixtures.removeAlbum(u"a1"_s); // a missing document is an absent value
        QTest::qWait(50);
        QVERIFY(screen.vm->album().status == Album::Status::Trained);
        screen.services.database.failListeners(ServiceError(u"Listener refused."_s));
        QTest::qWait(50);
        QVERIFY(screen.vm->hasAlbum());
        QCOMPARE(screen.vm->album().name, u"Rex"_s);

        // Shown again: a fresh subscription, which follows the document once more.
        screen.vm->disappeared();
        QCOMPARE(screen.vm->subscriptionCount(), 0);
        screen.vm->appeared();
        screen.vm->appeared(); // never two at once
        QCOMPARE(screen.vm->subscriptionCount(), 1);
        screen.fixtures.putAlbum(u"a1"_s, u"Rex II"_s, u"failed"_s);
        QTRY_COMPARE(screen.vm->album().name, u"Rex II"_s);
        QVERIFY(!screen.vm->showsPhotos());
        QVERIFY(screen.vm->showsSupportLink());
        QCOMPARE(screen.fixtures.listenCalls() - before, 3);
    }

    void viewModelDeletedMidRequest_data()
    {
        QTest::addColumn<bool>("duringQuotaCheck"); // else during the training call
        QTest::newRow("while the quota is checked") << true;
        QTest::newRow("while the call runs") << false;
    }
    // The screen closes after the tap: the training the user asked for is still requested.
    void viewModelDeletedMidRequest()
    {
        QFETCH(bool, duringQuotaCheck);
        Screen screen;
        screen.vm->setQuotaWait(24h);
        if (duringQuotaCheck) {
            screen.hub.setSignedIn(false);
            screen.hub.setSignedIn(true);
            QVERIFY(!screen.hub.userAlbumsLoaded());
        } else {
            QTRY_VERIFY(screen.hub.userAlbumsLoaded());
        }
        screen.vm->requestTraining();
        screen.vm.reset();
        QTRY_COMPARE(screen.fixtures.trainingCalls().size(), 1);
        QTest::qWait(50);
        QCOMPARE(screen.fixtures.trainingCalls().size(), 1);
        QCOMPARE(screen.fixtures.events(), QStringList{u"trainingRequest"_s});
    }
};

QTEST_MAIN(AlbumDetailsMVTest)
#include "AlbumDetailsMVTest.moc"
