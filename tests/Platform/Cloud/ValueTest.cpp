/*
 * Tests the cloud Value type: equality that also compares kinds, Timestamp to UTC QDateTime
 * conversion with overflow, round trips through tagged JSON, refusal of malformed tagged JSON with
 * a ServiceError, and converting keys between snake_case and camelCase. Each data-driven slot
 * pairs a `_data` table with a body that QTest runs once for each row, reading the row's columns
 * through QFETCH.
 */
#include "Platform/Cloud/DocumentCoder.h"
#include "Platform/Cloud/Value.h"
#include "Platform/Errors/ServiceError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace Cloud;

class ValueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kindsNeverConfused();
    void timestampAsTime_data();
    void timestampAsTime();
    void taggedJsonRoundTrip_data();
    void taggedJsonRoundTrip();
    void malformedTaggedJsonRefused();
    void snakeToCamel_data();
    void snakeToCamel();
    void camelToSnake_data();
    void camelToSnake();
};

void ValueTest::kindsNeverConfused()
{
    // Equality compares the kind as well as the payload. So a bool, an integer and a double
    // holding the same number stay unequal, and null differs from an empty string. An int and a
    // qint64 of equal value build the same integer kind.
    QVERIFY(Value(true) != Value(1));
    QVERIFY(Value(2) != Value(2.0));
    QVERIFY(Value(0) != Value(false));
    QVERIFY(Value() != Value(u""_s));
    QCOMPARE(Value(qint64(7)), Value(7));
    // Two timestamps with equal seconds but different nanoseconds must compare unequal, so
    // equality covers both fields.
    QVERIFY(Value(Timestamp{1, 1}) != Value(Timestamp{1, 2}));
}

void ValueTest::timestampAsTime_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint32>("nanoseconds");
    QTest::addColumn<QDateTime>("expected");
    // Builds each expected time as a UTC QDateTime from a millisecond count since the epoch.
    const auto utc = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); };
    QTest::newRow("epoch") << qint64(0) << 0 << utc(0);
    // 1'718'000'000 s and 123'999'999 ns expect 1'718'000'000'123 ms: the nanoseconds are cut to
    // whole milliseconds (123), not rounded up to 124.
    QTest::newRow("milliseconds kept, the rest dropped") << qint64(1'718'000'000) << 123'999'999
                                                         << utc(1'718'000'000'123);
    // -5 s × 1000 + 999 ms = -4001 ms. The nanoseconds add their whole milliseconds to the
    // seconds, so the true time of -4000.000001 ms rounds to the earlier millisecond, not toward
    // zero (-4000).
    QTest::newRow("before 1970") << qint64(-5) << 999'999'999 << utc(-4'001);
    // Seconds that no 64-bit millisecond count holds: no time, not a wrapped-around one.
    QTest::newRow("largest seconds") << std::numeric_limits<qint64>::max() << 0 << QDateTime();
    QTest::newRow("smallest seconds") << std::numeric_limits<qint64>::min() << 0 << QDateTime();
    // max / 1000 = 9'223'372'036'854'775 fits, but one more second times 1000 exceeds the qint64
    // maximum of 9'223'372'036'854'775'807.
    QTest::newRow("just past the limit") << std::numeric_limits<qint64>::max() / 1000 + 1 << 0 << QDateTime();
    // The seconds alone fit (…775'000 ms), but adding 999 ms gives …775'999, which passes the
    // maximum …775'807. So the milliseconds must be checked for overflow too.
    QTest::newRow("milliseconds past the limit") << std::numeric_limits<qint64>::max() / 1000 << 999'000'000
                                                 << QDateTime();
}

void ValueTest::timestampAsTime()
{
    QFETCH(qint64, seconds);
    QFETCH(qint32, nanoseconds);
    QFETCH(QDateTime, expected);
    const QDateTime time = Timestamp{seconds, nanoseconds}.toDateTime();
    // The overflow rows expect an invalid QDateTime, so for them only validity is compared. The
    // exact time is compared only when one is expected.
    QCOMPARE(time.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(time, expected);
}

void ValueTest::taggedJsonRoundTrip_data()
{
    // addColumn needs Value to be a type registered with QMetaType, so it can travel in the test
    // data table.
    QTest::addColumn<Value>("value");
    QTest::newRow("null") << Value();
    QTest::newRow("true") << Value(true);
    QTest::newRow("max integer") << Value(std::numeric_limits<qint64>::max());
    QTest::newRow("min integer") << Value(std::numeric_limits<qint64>::min());
    QTest::newRow("double") << Value(0.1);
    // Together with the kind and signbit checks below, this row requires -0.0 to come back as a
    // double that keeps its sign bit. The next row requires 2.0 to come back as a double, not an
    // integer.
    QTest::newRow("negative zero") << Value(-0.0);
    QTest::newRow("integral double") << Value(2.0);
    // The string holds non-ASCII text, a character outside the Basic Multilingual Plane (a
    // surrogate pair in UTF-16) and quotes that must be escaped.
    QTest::newRow("string") << Value(u"é \U0001F600 \"quoted\""_s);
    QTest::newRow("timestamp") << Value(Timestamp{-5, 999999999});
    // The array mixes integer 1 and double 1.0, so each element's kind must survive on its own.
    QTest::newRow("array") << Value(ValueArray{1, 1.0, true, u"x"_s, Value()});
    QTest::newRow("map") << Value(FieldMap{{u"a"_s, ValueArray{FieldMap{{u"b"_s, 3}}}}});
    // ServerTimestamp is a kind with no payload of its own, and it must still come back as the
    // same kind.
    QTest::newRow("server timestamp") << Value(ServerTimestamp{});
}

void ValueTest::taggedJsonRoundTrip()
{
    QFETCH(Value, value);
    // The value goes through real JSON text, wrapped in an object under "v", so it must survive
    // QJsonDocument's writer and parser, not only a QJsonValue held in memory.
    const QByteArray text = QJsonDocument(QJsonObject{{u"v"_s, value.toTaggedJson()}}).toJson();
    const Value back = Value::fromTaggedJson(QJsonDocument::fromJson(text).object().value(u"v"_s));
    QCOMPARE(back, value);
    QCOMPARE(int(back.kind()), int(value.kind()));
    if (value.isDouble())
        QCOMPARE(std::signbit(back.toDouble()), std::signbit(value.toDouble()));
}

void ValueTest::malformedTaggedJsonRefused()
{
    // The inputs are: an integer text with trailing junk, a timestamp whose seconds are a string,
    // a bool tag with a number, an unknown tag, and an array where a tagged object belongs.
    const QList<QByteArray> inputs = {R"({"t":"i","v":"12x"})", R"({"t":"ts","v":["1",1000000000]})",
                                      R"({"t":"b","v":1})", R"({"t":"zz","v":1})", R"([1])"};
    for (const QByteArray &input : inputs) {
        // Wrapping each input in brackets lets every case, including the bare array, be parsed as
        // one document and taken back out as element 0.
        const auto doc = QJsonDocument::fromJson("[" + input + "]");
        QVERIFY_THROWS_EXCEPTION(ServiceError, Value::fromTaggedJson(doc.array().at(0)));
    }
}

void ValueTest::snakeToCamel_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("simple") << u"created_at"_s << u"createdAt"_s;
    QTest::newRow("three words") << u"output_image_urls"_s << u"outputImageUrls"_s;
    QTest::newRow("already camel") << u"imageUrls"_s << u"imageUrls"_s;
    QTest::newRow("no underscore") << u"status"_s << u"status"_s;
    QTest::newRow("upper pieces lowered") << u"USER_ID"_s << u"userId"_s;
    // Underscores at either end are kept as they stand; only the inner ones join words.
    QTest::newRow("leading and trailing kept") << u"_user_id_"_s << u"_userId_"_s;
    // A run of inner underscores counts as one separator.
    QTest::newRow("doubled underscore") << u"user__id"_s << u"userId"_s;
    // With no letters there is no word to join, so underscores alone, or one leading underscore
    // before a single word, stay unchanged.
    QTest::newRow("only underscores") << u"__"_s << u"__"_s;
    QTest::newRow("single edge underscore") << u"_id"_s << u"_id"_s;
}

void ValueTest::snakeToCamel()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(snakeCaseToCamelCase(in), out);
}

void ValueTest::camelToSnake_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("simple") << u"createdAt"_s << u"created_at"_s;
    QTest::newRow("device model") << u"deviceModel"_s << u"device_model"_s;
    // In a run of capitals, the last capital before a lowercase letter starts a new word:
    // "myURLProperty" splits into my, URL, Property, giving my_url_property.
    QTest::newRow("acronym run") << u"myURLProperty"_s << u"my_url_property"_s;
    QTest::newRow("single word") << u"token"_s << u"token"_s;
    QTest::newRow("os version") << u"osVersion"_s << u"os_version"_s;
}

void ValueTest::camelToSnake()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(camelCaseToSnakeCase(in), out);
}

QTEST_GUILESS_MAIN(ValueTest)
#include "ValueTest.moc"
