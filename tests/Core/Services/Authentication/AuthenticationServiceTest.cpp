/*
 * Drives the authentication service against a fake auth client, with standard paths in test mode.
 * It covers a first launch with no user, where sign-in publishes the new id after the initial
 * empty values. It covers a relaunch where the client already holds a user, and a failed sign-in
 * that passes the client's error through unchanged. It also checks that the client's listener is
 * removed once the service is destroyed.
 */
#include "Core/Services/AuthenticationService.h"
#include "tests/Support/FakeAuthClient.h"
#include "tests/Support/TaskOutcome.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using Cloud::FakeAuthClient;
using Ids = std::vector<std::optional<QString>>;

class AuthenticationServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void firstLaunchPublishesTheIdThroughTheListener()
    {
        FakeAuthClient client;
        AuthenticationService service(client);
        QVERIFY(!service.userId());
        Reactive::Recorder<std::optional<QString>> ids(service.userIdPublisher());
        QTRY_COMPARE(ids.values.size(), size_t(2)); // current value, then the listener's first call
        QCOMPARE(ids.values, (Ids{std::nullopt, std::nullopt}));

        TaskOutcome<QString> outcome;
        capture(service.signInAnonymously(), &outcome);
        QTRY_VERIFY(outcome.done);
        QCOMPARE(outcome.value, u"fake-user-1"_s);
        QCOMPARE(ids.values, (Ids{std::nullopt, std::nullopt, u"fake-user-1"_s}));
        QCOMPARE(service.userIdText(), u"fake-user-1"_s);

        // Signed in already: the same id again, and the client keeps its user.
        for (int i = 0; i < 2; ++i) {
            TaskOutcome<QString> again;
            capture(service.signInAnonymously(), &again);
            QTRY_VERIFY(again.done);
            QCOMPARE(again.value, u"fake-user-1"_s);
            QCOMPARE(client.currentUser()->uid, u"fake-user-1"_s);
        }
    }

    void relaunchHasTheIdAtOnceAndSendsItAgain()
    {
        FakeAuthClient client;
        client.setCurrentUser(Cloud::AuthUser{u"u1"_s});
        AuthenticationService service(client);
        QCOMPARE(service.userId(), u"u1"_s);
        // The spy connects after construction yet still counts one assignment, so the repeated id
        // is delivered after the constructor returns.
        QSignalSpy assigned(&service, &AuthenticationService::userIdAssigned);
        Reactive::Recorder<std::optional<QString>> ids(service.userIdPublisher());
        QTRY_COMPARE(assigned.size(), 1);
        QCOMPARE(ids.values, (Ids{u"u1"_s, u"u1"_s}));
    }

    void failedSignInThrowsTheClientsErrorAndLeavesNoId()
    {
        FakeAuthClient client;
        client.failNextSignIn = ServiceError(u"Network error."_s, u"auth"_s, 17020);
        AuthenticationService service(client);
        TaskOutcome<QString> outcome;
        capture(service.signInAnonymously(), &outcome);
        QTRY_VERIFY(outcome.done);
        QCOMPARE(outcome.error, u"Network error."_s);
        // failureAs recovers the failure as a ServiceError, so the code 17020 survives along with
        // the message.
        QCOMPARE(failureAs<ServiceError>(outcome)->code(), 17020);
        QVERIFY(!service.userId());
    }

    void releasedServiceRemovesItsListener()
    {
        FakeAuthClient client;
        {
            AuthenticationService service(client);
            // The listener count is 1 while the service lives and drops back to 0 once it leaves
            // scope.
            QCOMPARE(client.listenerCount(), 1);
        }
        QCOMPARE(client.listenerCount(), 0);
        client.setCurrentUser(Cloud::AuthUser{u"u2"_s}); // reaches no one
        // The short wait gives any stray delivery a chance to run while the test is still going.
        QTest::qWait(10);
    }
};

QTEST_GUILESS_MAIN(AuthenticationServiceTest)
#include "AuthenticationServiceTest.moc"
