/*
 * Tests a local remote config client that reads a JSON template through FileRemoteConfigTemplate
 * and keeps its state in a file at the given path. Values are layered: activated template values
 * first, then defaults, then a static empty value. Fetched values show only after activate, and
 * activated values survive a new client opened on the same state path. A failed fetch records
 * Failure, and the activate that follows returns false. RemoteConfigValue's conversions are
 * checked too: integers truncate toward zero, give 0 for non-numbers, and clamp at the qint64
 * limits, while invalid UTF-8 gives no text.
 */
#include "Platform/Cloud/RemoteConfig/LocalRemoteConfigClient.h"
#include "tests/Support/TaskOutcome.h"

#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using Cloud::LocalRemoteConfigClient;
using Cloud::RemoteConfigFetchStatus;
using Cloud::RemoteConfigSource;
using Cloud::RemoteConfigValue;

namespace {
// On failure, QVERIFY returns only from this helper. The calling test goes on, and the failure
// shows up in its own later checks.
void writeJson(const QString &path, const QByteArray &json)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
}
} // namespace

class LocalRemoteConfigClientTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row gives the raw bytes, the integer expected after truncation toward zero or clamping
    // at the qint64 limits, and whether the bytes decode as text.
    void numberAndTextForms_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<bool>("hasText");
        QTest::newRow("3.9 cuts to 3") << QByteArray("3.9") << qint64(3) << true;
        QTest::newRow("-3.9 cuts to -3") << QByteArray("-3.9") << qint64(-3) << true;
        QTest::newRow("not a number") << QByteArray("five") << qint64(0) << true;
        QTest::newRow("empty") << QByteArray() << qint64(0) << true;
        QTest::newRow("NaN") << QByteArray("nan") << qint64(0) << true;
        QTest::newRow("huge saturates") << QByteArray("1e30") << std::numeric_limits<qint64>::max() << true;
        QTest::newRow("infinity saturates") << QByteArray("-inf") << std::numeric_limits<qint64>::min() << true;
        // These bytes are not valid UTF-8, so stringValue must be empty while integerValue still
        // gives 0.
        QTest::newRow("not UTF-8") << QByteArray("\xC3\x28") << qint64(0) << false;
    }
    void numberAndTextForms()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, integer);
        QFETCH(bool, hasText);
        const RemoteConfigValue value(bytes, RemoteConfigSource::Remote);
        QCOMPARE(value.integerValue(), integer);
        QCOMPARE(value.stringValue().has_value(), hasText);
        // Any text must equal the bytes decoded unchanged, so "3.9" stays "3.9" rather than being
        // reformatted as a number.
        if (hasText)
            QCOMPARE(*value.stringValue(), QString::fromUtf8(bytes));
    }

    // No template file is written here. A key found nowhere must still read as a Static value: an
    // empty string and 0.0.
    void keyWithoutValueReadsEmptyAndZero()
    {
        QTemporaryDir dir;
        Cloud::FileRemoteConfigTemplate source(dir.filePath(u"template.json"_s));
        LocalRemoteConfigClient client(dir.filePath(u"state"_s), source, dir.path());
        const auto value = client.configValue(u"absent"_s);
        QCOMPARE(value.source(), RemoteConfigSource::Static);
        QCOMPARE(value.stringValue(), QString());
        QCOMPARE(value.numberValue(), 0.0);
    }

    void defaultsThenFetchedValuesKeptAcrossLaunches()
    {
        QTemporaryDir dir;
        // The defaults file sits in the folder passed as the client's third argument, and
        // setDefaultsFromFile is given its name without ".json".
        writeJson(dir.filePath(u"App-Defaults.json"_s), R"({"limit": 2, "flavor": "flux", "ratio": 3.9})");
        writeJson(dir.filePath(u"template.json"_s), R"({"limit": 7, "extra": true})");
        Cloud::FileRemoteConfigTemplate source(dir.filePath(u"template.json"_s));
        {
            // The inner scope destroys this client before the relaunch, so the second client can
            // only learn the activated values from the state file.
            LocalRemoteConfigClient client(dir.filePath(u"state"_s), source, dir.path());
            QVERIFY(client.setDefaultsFromFile(u"App-Defaults"_s));
            QCOMPARE(client.configValue(u"limit"_s).integerValue(), 2);
            QCOMPARE(client.configValue(u"ratio"_s).stringValue(), u"3.9"_s);
            QCOMPARE(client.configValue(u"limit"_s).source(), RemoteConfigSource::Default);

            TaskOutcome<RemoteConfigFetchStatus> fetch;
            capture(client.fetch(), &fetch);
            QTRY_VERIFY(fetch.done);
            QCOMPARE(fetch.value, RemoteConfigFetchStatus::Success);
            QCOMPARE(client.configValue(u"limit"_s).integerValue(), 2); // not active before activate()

            TaskOutcome<bool> activate;
            capture(client.activate(), &activate);
            QTRY_VERIFY(activate.done);
            QCOMPARE(activate.value, true);
            // After activation, template values win over defaults: limit 7 replaces 2. "extra"
            // exists only in the template, and its JSON true reads as the text "true".
            QCOMPARE(client.configValue(u"limit"_s).integerValue(), 7);
            QCOMPARE(client.configValue(u"extra"_s).stringValue(), u"true"_s);
            QCOMPARE(client.configValue(u"flavor"_s).stringValue(), u"flux"_s); // default shows through
        }
        LocalRemoteConfigClient relaunched(dir.filePath(u"state"_s), source, dir.path());
        QCOMPARE(relaunched.configValue(u"limit"_s).integerValue(), 7);
        QCOMPARE(relaunched.configValue(u"limit"_s).source(), RemoteConfigSource::Remote);
    }

    void failedFetchActivatesNothing_data()
    {
        QTest::addColumn<QByteArray>("templateJson"); // empty: no template file
        QTest::newRow("no template") << QByteArray();
        // The JSON stops mid-object, so parsing fails.
        QTest::newRow("malformed template") << QByteArray("{\"limit\": ");
    }
    void failedFetchActivatesNothing()
    {
        QFETCH(QByteArray, templateJson);
        QTemporaryDir dir;
        if (!templateJson.isEmpty())
            writeJson(dir.filePath(u"template.json"_s), templateJson);
        Cloud::FileRemoteConfigTemplate source(dir.filePath(u"template.json"_s));
        LocalRemoteConfigClient client(dir.filePath(u"state"_s), source, dir.path());
        // These defaults stay visible because a failed fetch leaves nothing to activate.
        client.setDefaults(QJsonObject{{u"limit"_s, 2}});
        TaskOutcome<RemoteConfigFetchStatus> fetch;
        capture(client.fetch(), &fetch);
        QTRY_VERIFY(fetch.done);
        QVERIFY(fetch.error);
        QCOMPARE(client.lastFetchStatus(), RemoteConfigFetchStatus::Failure);
        TaskOutcome<bool> activate;
        capture(client.activate(), &activate);
        QTRY_VERIFY(activate.done);
        QCOMPARE(activate.value, false);
        // The default limit of 2 still shows after the failed fetch and the refused activate.
        QCOMPARE(client.configValue(u"limit"_s).integerValue(), 2);
    }

    void missingDefaultsFileLeavesNoDefaults()
    {
        QTemporaryDir dir;
        Cloud::FileRemoteConfigTemplate source(dir.filePath(u"template.json"_s));
        LocalRemoteConfigClient client(dir.filePath(u"state"_s), source, dir.path());
        client.setDefaults(QJsonObject{{u"limit"_s, 2}});
        // A missing defaults file returns false and also drops the defaults set just before, so
        // limit falls back to Static.
        QVERIFY(!client.setDefaultsFromFile(u"Nowhere-Defaults"_s));
        QCOMPARE(client.configValue(u"limit"_s).source(), RemoteConfigSource::Static);
    }
};

QTEST_GUILESS_MAIN(LocalRemoteConfigClientTest)
#include "LocalRemoteConfigClientTest.moc"
