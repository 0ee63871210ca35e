/*
 * Tests a local functions client that runs registered coroutine handlers by name. The handler
 * receives a CallContext whose caller uid comes from the auth client, not from the payload. The
 * time-out bounds the whole call and ends it with DeadlineExceeded. Failures reach the caller as a
 * code and text: NotFound for an unregistered name, a handler's own functions error passed
 * through, and any other ServiceError reported as Internal with a generic text. Each call's task
 * is handed to capture with a TaskOutcome, whose done flag the QTRY macros poll.
 */
#include "tests/Support/FakeAuthClient.h"
#include "Platform/Cloud/Functions/LocalFunctionsClient.h"
#include "tests/Support/TaskOutcome.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Cloud::CallContext;
using Cloud::FunctionsErrorCode;
using Cloud::Value;

namespace {

// Returns the payload map with a "caller" entry added: the context's uid, or a null Value when
// nobody is signed in. Because it is inserted last, a "caller" key sent in the payload is
// overwritten. The 1 ms sleep makes the handler really suspend, so the client's asynchronous path
// runs instead of receiving an already finished task.
QCoro::Task<Value> echoCaller(CallContext context, Value data)
{
    co_await QCoro::sleepFor(1ms);
    Cloud::FieldMap reply = data.toMap();
    reply.insert(u"caller"_s, context.caller.uid ? Value(*context.caller.uid) : Value());
    co_return reply;
}

// Answers only after the given delay, so a time-out shorter than the delay must cut the call off
// first.
QCoro::Task<Value> answerAfter(std::chrono::milliseconds delay, CallContext, Value)
{
    co_await QCoro::sleepFor(delay);
    co_return Value(Cloud::FieldMap{{u"late"_s, true}});
}

// Throws after a brief suspension, so the failure leaves a resumed coroutine rather than the call
// itself.
QCoro::Task<Value> failWith(ServiceError error, CallContext, Value)
{
    co_await QCoro::sleepFor(1ms);
    throw error;
}

} // namespace

class LocalFunctionsClientTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Test mode points QStandardPaths at test-only locations, keeping the user's real folders
    // untouched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void callCarriesTheCallersIdentityNotThePayloads()
    {
        Cloud::FakeAuthClient auth;
        auth.setCurrentUser(Cloud::AuthUser{u"u1"_s});
        Cloud::LocalFunctionsClient functions(&auth);
        functions.setHandler(u"Echo"_s, &echoCaller);
        TaskOutcome<Value> outcome;
        // The payload names another user. The handler must still see "u1" from the auth client,
        // while the payload's userId passes through unchanged.
        capture(functions.call(u"Echo"_s, Cloud::FieldMap{{u"userId"_s, u"someone-else"_s}}, 1s), &outcome);
        QTRY_VERIFY(outcome.done);
        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value->toMap().value(u"caller"_s), Value(u"u1"_s));
        QCOMPARE(outcome.value->toMap().value(u"userId"_s), Value(u"someone-else"_s));
    }

    void timeOutCoversTheWholeCall()
    {
        Cloud::LocalFunctionsClient functions;
        // The handler would answer after 5 s, but the 100 ms time-out must end the call long
        // before.
        functions.setHandler(u"Slow"_s, [](CallContext c, Value d) { return answerAfter(5s, std::move(c), std::move(d)); });
        QElapsedTimer clock;
        clock.start();
        TaskOutcome<Value> outcome;
        capture(functions.call(u"Slow"_s, {}, 100ms), &outcome);
        QTRY_VERIFY_WITH_TIMEOUT(outcome.done, 3000);
        // At least 90 ms allows for timer slack below the 100 ms time-out. Under 2000 ms shows
        // that the deadline, not the 5 s handler, ended the wait.
        QVERIFY(clock.elapsed() >= 90 && clock.elapsed() < 2000);
        QCOMPARE(failureAs<ServiceError>(outcome)->code(), int(FunctionsErrorCode::DeadlineExceeded));

        // An answer within the time-out comes through.
        functions.setHandler(u"Quick"_s, [](CallContext c, Value d) { return answerAfter(10ms, std::move(c), std::move(d)); });
        TaskOutcome<Value> quick;
        capture(functions.call(u"Quick"_s, {}, 1s), &quick);
        QTRY_VERIFY(quick.done);
        QVERIFY(!quick.error);
    }

    // Rows: a name with no handler, a handler throwing a functions error whose code and message
    // pass through, and a handler throwing a plain ServiceError whose detailed message must not
    // reach the caller.
    void failuresReachTheCaller_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown function") << u"Missing"_s << int(FunctionsErrorCode::NotFound) << u"NOT FOUND"_s;
        QTest::newRow("function's own error") << u"Refuses"_s << int(FunctionsErrorCode::PermissionDenied) << u"Not yours."_s;
        QTest::newRow("other failure hidden") << u"Crashes"_s << int(FunctionsErrorCode::Internal) << u"INTERNAL"_s;
    }
    void failuresReachTheCaller()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QFETCH(QString, text);
        Cloud::LocalFunctionsClient functions;
        functions.setHandler(u"Refuses"_s, [](CallContext c, Value d) {
            return failWith(Cloud::functionsError(FunctionsErrorCode::PermissionDenied, u"Not yours."_s), std::move(c), std::move(d));
        });
        functions.setHandler(u"Crashes"_s, [](CallContext c, Value d) {
            return failWith(ServiceError(u"disk full at /secret/path"_s, u"database"_s), std::move(c), std::move(d));
        });
        TaskOutcome<Value> outcome;
        capture(functions.call(name, {}, 1s), &outcome);
        QTRY_VERIFY(outcome.done);
        QCOMPARE(failureAs<ServiceError>(outcome)->code(), code);
        // For the Crashes row the text must be the generic "INTERNAL", not the thrown message.
        QCOMPARE(outcome.error, text);
    }
};

QTEST_GUILESS_MAIN(LocalFunctionsClientTest)
#include "LocalFunctionsClientTest.moc"
