/*
 * Tests the client that signs users in anonymously and keeps them in a folder on disk. A user made
 * by signInAnonymously is restored by a new client opened on the same folder. Repeated or
 * overlapping sign-ins give one user, and a folder that cannot be written makes sign-in fail with
 * an "auth" error. A cancelled listener gets no calls. Results and listener calls arrive through
 * the event loop, so each test hands the task to capture, which fills a TaskOutcome, and polls
 * with the QTRY macros until it is done.
 */
#include "Platform/Cloud/Auth/LocalAuthClient.h"
#include "tests/Support/TaskOutcome.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Cloud::AuthUser;
using Cloud::LocalAuthClient;

class LocalAuthClientTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Test mode points QStandardPaths at test locations, so nothing the client writes through them
    // lands in the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The first client lives only in the inner scope and is destroyed before the second opens the
    // same folder, so the second can learn the uid only from what the first stored.
    void signsInOnceAndRestoresTheUserAfterARestart()
    {
        QTemporaryDir dir;
        // Declared outside the inner scope so the relaunched client's user can be compared with
        // the one made there.
        QString uid;
        {
            LocalAuthClient auth(dir.path());
            QVERIFY(!auth.currentUser());
            QList<std::optional<AuthUser>> calls;
            // The listener is held in a named handle for the whole scope; its first call reports
            // the state before any sign-in, which here is no user.
            const auto listener = auth.addStateDidChangeListener([&](const auto &user) { calls.append(user); });
            QVERIFY(calls.isEmpty()); // the first call is queued
            // QTRY_COMPARE keeps running the event loop until its time-out, so the queued first
            // call has time to arrive.
            QTRY_COMPARE(calls.size(), 1);
            QVERIFY(!calls.at(0));

            TaskOutcome<AuthUser> outcome;
            capture(auth.signInAnonymously(), &outcome);
            QTRY_VERIFY(outcome.done);
            // On failure the error text becomes the test message; value_or gives an empty string
            // when there is none.
            QVERIFY2(!outcome.error, qPrintable(outcome.error.value_or(QString())));
            uid = outcome.value->uid;
            QCOMPARE(uid.size(), 28);
            QCOMPARE(auth.currentUser()->uid, uid);
            // Exactly one more call than before: the initial no-user call plus the sign-in.
            QCOMPARE(calls.size(), 2);
            QCOMPARE(calls.at(1)->uid, uid);

            // Signed in already: the same user, no new one, no listener call, and the signed-in
            // user is still there for every later sign-in and identity.
            for (int i = 0; i < 2; ++i) {
                TaskOutcome<AuthUser> again;
                capture(auth.signInAnonymously(), &again);
                QTRY_VERIFY(again.done);
                QCOMPARE(again.value->uid, uid);
                QCOMPARE(auth.currentUser()->uid, uid);
                QCOMPARE(auth.currentIdentity().uid, uid);
            }
            QCOMPARE(calls.size(), 2);
        }
        // The relaunched client reads the stored user in its constructor: currentUser is checked
        // before the event loop has run once.
        LocalAuthClient relaunched(dir.path());
        QVERIFY(relaunched.currentUser());
        QCOMPARE(relaunched.currentUser()->uid, uid);
        std::optional<AuthUser> first;
        const auto listener = relaunched.addStateDidChangeListener([&](const auto &user) { first = user; });
        // A new listener's first, queued call carries the restored user rather than no user.
        QTRY_VERIFY(first);
        QCOMPARE(first->uid, uid);
    }

    void overlappingSignInsCreateOneUser()
    {
        QTemporaryDir dir;
        LocalAuthClient auth(dir.path());
        int changes = 0;
        // Only calls that carry a user are counted, so the initial no-user call is ignored and
        // exactly one change is expected from two sign-ins.
        const auto listener = auth.addStateDidChangeListener([&](const auto &user) { changes += user ? 1 : 0; });
        TaskOutcome<AuthUser> first, second;
        capture(auth.signInAnonymously(), &first);
        // The second sign-in starts before the first has finished.
        capture(auth.signInAnonymously(), &second);
        QTRY_VERIFY(first.done && second.done);
        QVERIFY(first.value && second.value);
        QCOMPARE(first.value->uid, second.value->uid);
        QCOMPARE(changes, 1);
        // A fresh client on the same folder sees the same uid, so only one user was stored.
        QCOMPARE(LocalAuthClient(dir.path()).currentUser()->uid, first.value->uid);
    }

    void failedSignInThrowsAndLeavesNoUser()
    {
        QTemporaryDir dir;
        const QString blocked = dir.filePath(u"blocked"_s);
        // The client is then given this file as its folder, so storing the user cannot succeed.
        QFile(blocked).open(QIODevice::WriteOnly); // a file where the folder should be
        LocalAuthClient auth(blocked);
        TaskOutcome<AuthUser> outcome;
        capture(auth.signInAnonymously(), &outcome);
        QTRY_VERIFY(outcome.done);
        QVERIFY(outcome.error);
        // failureAs pulls the ServiceError out of the outcome; its domain marks it as an auth
        // failure.
        QCOMPARE(failureAs<ServiceError>(outcome)->domain(), u"auth"_s);
        QVERIFY(!auth.currentUser());
    }

    void removedListenerIsNeverCalled()
    {
        QTemporaryDir dir;
        LocalAuthClient auth(dir.path());
        int calls = 0;
        auto listener = auth.addStateDidChangeListener([&](const auto &) { ++calls; });
        // Cancelled before the event loop runs, so even the queued first call must not reach the
        // lambda.
        listener.cancel();
        TaskOutcome<AuthUser> outcome;
        capture(auth.signInAnonymously(), &outcome);
        QTRY_VERIFY(outcome.done);
        // The short extra wait lets any late queued delivery run before the count is checked.
        QTest::qWait(20);
        QCOMPARE(calls, 0);
    }
};

// A GUI-less main: these tests need only a core application and its event loop.
QTEST_GUILESS_MAIN(LocalAuthClientTest)
#include "LocalAuthClientTest.moc"
