/*
 * Checks how FunctionsService turns raw cloud-function replies into results or errors, using a
 * fake client that returns a scripted Value and records each call. Generation replies are strict:
 * only a map with boolean success and a map under data is accepted. A false success gives the
 * Brivel failure text, and any other shape gives a decoding error. Training replies are lenient,
 * so only a boolean false fails. Other cases check the function names, the payloads and the
 * three-minute timeout sent with both calls, and the texts of the Brivel errors.
 */
#include "Core/Models/BrivelError.h"
#include "Core/Services/FunctionsService.h"
#include "tests/Support/FakeFunctionsClient.h"
#include "tests/Support/TaskOutcome.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using Cloud::FieldMap;
using Cloud::Value;

// Registers Value as a metatype so it can be a QTest data column.
Q_DECLARE_METATYPE(Cloud::Value)

namespace {
// The text the service is expected to report for a cloudFunctionFailed error; errorTexts checks
// that BrivelError gives this same description.
const QString failedText =
    u"Brivel server could not perform that operation, please try again in a few minutes or contact support."_s;
}

class FunctionsServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Redirects QStandardPaths to test locations, so services that touch standard paths do not use
    // the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row gives a raw reply and the expected result: either a generation id, or the kind of
    // failure the decoder should give.
    void generationReplies_data()
    {
        QTest::addColumn<Value>("reply");
        QTest::addColumn<QString>("generationId"); // "-" for an absent id
        QTest::addColumn<QString>("failure");      // "brivel", "reading" or empty
        const FieldMap withId{{u"generationId"_s, u"g1"_s}};
        // Both the camelCase and the snake_case id keys must be accepted.
        QTest::newRow("success") << Value(FieldMap{{u"success"_s, true}, {u"data"_s, withId}}) << u"g1"_s << QString();
        QTest::newRow("snake_case id")
            << Value(FieldMap{{u"success"_s, true}, {u"data"_s, FieldMap{{u"generation_id"_s, u"g2"_s}}}}) << u"g2"_s
            << QString();
        // A successful reply with an empty data map still succeeds; the missing id is read back as
        // "-".
        QTest::newRow("no id") << Value(FieldMap{{u"success"_s, true}, {u"data"_s, FieldMap{}}}) << u"-"_s << QString();
        // A false success is a Brivel failure even when data holds a valid id.
        QTest::newRow("false with data") << Value(FieldMap{{u"success"_s, false}, {u"data"_s, withId}}) << QString()
                                         << u"brivel"_s;
        QTest::newRow("no data") << Value(FieldMap{{u"success"_s, true}}) << QString() << u"reading"_s;
        QTest::newRow("no success") << Value(FieldMap{{u"data"_s, withId}}) << QString() << u"reading"_s;
        // Success must be a real boolean: the number 1 is not taken as true and gives a decoding
        // error.
        QTest::newRow("numeric success") << Value(FieldMap{{u"success"_s, 1}, {u"data"_s, withId}}) << QString()
                                         << u"reading"_s;
        QTest::newRow("data not a map") << Value(FieldMap{{u"success"_s, true}, {u"data"_s, u"g1"_s}}) << QString()
                                        << u"reading"_s;
        // A bare string reply is not a map at all, so it gives a decoding error.
        QTest::newRow("not a map") << Value(u"ok"_s) << QString() << u"reading"_s;
    }
    void generationReplies()
    {
        QFETCH(Value, reply);
        QFETCH(QString, generationId);
        QFETCH(QString, failure);
        Cloud::FakeFunctionsClient client;
        // The fake answers every function name and payload with this row's reply.
        client.respond = [reply](const QString &, const Value &) { return reply; };
        FunctionsService service(client);
        TaskOutcome<GenerateImagesResponse> outcome;
        // Waits with QTRY_VERIFY, which keeps the event loop running, because the service
        // completes its task asynchronously.
        capture(service.generateImages(u"u1"_s, u"a1"_s, u"t1"_s), &outcome);
        QTRY_VERIFY(outcome.done);
        if (failure.isEmpty()) {
            QVERIFY2(!outcome.error, qPrintable(outcome.error.value_or(QString())));
            QVERIFY(outcome.value->success);
            // An absent id becomes "-" here, so the "no id" row compares equal.
            QCOMPARE(outcome.value->data.generationId.value_or(u"-"_s), generationId);
        } else if (failure == u"brivel") {
            // The failure must be a BrivelError of the cloudFunctionFailed case, and its text must
            // be the shared failure text.
            QCOMPARE(failureAs<BrivelError>(outcome)->errorCase(), BrivelError::Case::cloudFunctionFailed);
            QCOMPARE(outcome.error, failedText);
        } else {
            // Decoding failures are plain ServiceErrors in the "decoding" domain and must not be
            // BrivelErrors.
            QVERIFY(outcome.error);
            QVERIFY(!failureAs<BrivelError>(outcome));
            QCOMPARE(failureAs<ServiceError>(outcome)->domain(), u"decoding"_s);
        }
    }

    // Training fails only on a boolean false; an empty map, the text "false", the number 0 and a
    // null reply all count as success.
    void trainingReplies_data()
    {
        QTest::addColumn<Value>("reply");
        QTest::addColumn<bool>("fails");
        QTest::newRow("success") << Value(FieldMap{{u"success"_s, true}}) << false;
        QTest::newRow("boolean false") << Value(FieldMap{{u"success"_s, false}}) << true;
        QTest::newRow("empty map") << Value(FieldMap{}) << false;
        QTest::newRow("text false") << Value(FieldMap{{u"success"_s, u"false"_s}}) << false;
        QTest::newRow("number 0") << Value(FieldMap{{u"success"_s, 0}}) << false;
        QTest::newRow("null") << Value() << false;
    }
    void trainingReplies()
    {
        QFETCH(Value, reply);
        QFETCH(bool, fails);
        Cloud::FakeFunctionsClient client;
        client.respond = [reply](const QString &, const Value &) { return reply; };
        FunctionsService service(client);
        TaskOutcome<void> outcome;
        capture(service.trainAlbum(u"a1"_s, u"human"_s), &outcome);
        QTRY_VERIFY(outcome.done);
        // has_value() is compared so that a failure row needs an error and a success row needs
        // none.
        QCOMPARE(outcome.error.has_value(), fails);
        if (fails)
            QCOMPARE(outcome.error, failedText);
    }

    // Both calls go through one fake, so client.calls keeps them in call order: training first,
    // then generation.
    void payloadsNamesAndTimeOut()
    {
        Cloud::FakeFunctionsClient client;
        client.respond = [](const QString &, const Value &) {
            return Value(FieldMap{{u"success"_s, true}, {u"data"_s, FieldMap{}}});
        };
        FunctionsService service(client);
        TaskOutcome<void> train;
        TaskOutcome<GenerateImagesResponse> generate;
        capture(service.trainAlbum(u"a1"_s, u"animal"_s), &train);
        capture(service.generateImages(u"u1"_s, u"a1"_s, u"t1"_s), &generate);
        QTRY_VERIFY(train.done && generate.done);
        QCOMPARE(client.calls.size(), 2);
        QCOMPARE(client.calls.at(0).name, u"TrainAlbum"_s);
        // The training payload carries only the album id and its class.
        QCOMPARE(client.calls.at(0).data, Value(FieldMap{{u"albumId"_s, u"a1"_s}, {u"albumClass"_s, u"animal"_s}}));
        QCOMPARE(client.calls.at(1).name, u"GenerateImagesFromAlbum"_s);
        QCOMPARE(client.calls.at(1).data,
                 Value(FieldMap{{u"userId"_s, u"u1"_s}, {u"albumId"_s, u"a1"_s}, {u"themeId"_s, u"t1"_s}}));
        // Each call must carry a 180'000 ms timeout, which is three minutes.
        for (const auto &call : client.calls)
            QCOMPARE(call.timeout, std::chrono::milliseconds(180'000));
    }

    // tikTok errors keep the caller's description and code unchanged, e.g. -4 with "Share
    // cancelled".
    void errorTexts()
    {
        QCOMPARE(BrivelError::tikTok(-4, u"Share cancelled"_s).description(), u"Share cancelled"_s);
        QCOMPARE(BrivelError::tikTok(-4, u"Share cancelled"_s).errCode(), -4);
        QCOMPARE(BrivelError::unavailableCloudFunction().description(),
                 u"Brivel server is currently not available, please try again in a few minutes or contact support."_s);
        QCOMPARE(BrivelError::cloudFunctionFailed().description(), failedText);
    }
};

QTEST_GUILESS_MAIN(FunctionsServiceTest)
#include "FunctionsServiceTest.moc"
