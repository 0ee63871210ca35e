/*
 * Checks that RemoteConfigService picks its defaults file from the bundle identifier and serves
 * values from those defaults straight away. It then fetches, activates only after a clean
 * successful fetch and emits fetchEnded once. The fake client records which defaults file was
 * asked for and how often activation ran. The last case uses the local client with a template file
 * to show shipped defaults giving way to template values after the fetch.
 */
#include "BuildSettings.h"
#include "Core/Services/RemoteConfigService.h"
#include "tests/Support/FakeRemoteConfigClient.h"
#include "Platform/Cloud/RemoteConfig/LocalRemoteConfigClient.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Cloud::RemoteConfigFetchStatus;

namespace {
// Keys that must each report the Default source before any fetch has ended.
const QStringList keys = {u"model_flavor"_s, u"request_training_per_week"_s, u"request_generation_per_week"_s,
                          u"album_minimum_images"_s, u"version_number_in_review"_s};
// Wraps an optional identifier in a Bundle; an empty optional stands for an app with no
// identifier.
Bundle bundleWith(std::optional<QString> identifier) { return Bundle(std::move(identifier)); }
} // namespace

class RemoteConfigServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Only the Brivel prefix selects the Brivel file; Quovix, any other prefix or no identifier at
    // all select the Quovix file.
    void loadsTheFlavoursDefaultsFile_data()
    {
        QTest::addColumn<std::optional<QString>>("identifier");
        QTest::addColumn<QString>("file");
        QTest::newRow("Brivel") << std::optional(QString::fromUtf16(BuildSettings::brivelBundlePrefix) + u".ios"_s)
                                << u"Brivel-RemoteConfigDefaults"_s;
        QTest::newRow("Quovix") << std::optional(QString::fromUtf16(BuildSettings::quovixBundlePrefix) + u".ios"_s)
                                << u"Quovix-RemoteConfigDefaults"_s;
        QTest::newRow("other prefix") << std::optional(u"com.example.app"_s) << u"Quovix-RemoteConfigDefaults"_s;
        QTest::newRow("no identifier") << std::optional<QString>() << u"Quovix-RemoteConfigDefaults"_s;
    }
    void loadsTheFlavoursDefaultsFile()
    {
        QFETCH(std::optional<QString>, identifier);
        QFETCH(QString, file);
        Cloud::FakeRemoteConfigClient client;
        // A throttled fetch leaves the defaults in place, as the activation test also shows.
        client.fetchStatus = RemoteConfigFetchStatus::Throttled;
        RemoteConfigService service(client, bundleWith(identifier));
        // The constructor must ask for exactly one defaults file, and appName() must match it,
        // e.g. "Quovix" + "-RemoteConfigDefaults".
        QCOMPARE(client.defaultsRequested, QStringList{file});
        QCOMPARE(service.appName() + u"-RemoteConfigDefaults"_s, file);
    }

    // Defaults give 2 and the remote gives 9; only a Success status with no error activates, so
    // only that row reads 9.
    void activatesOnlyAfterASuccessfulFetch_data()
    {
        QTest::addColumn<RemoteConfigFetchStatus>("status");
        QTest::addColumn<bool>("fetchFails");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("success") << RemoteConfigFetchStatus::Success << false << qint64(9);
        QTest::newRow("throttled") << RemoteConfigFetchStatus::Throttled << false << qint64(2);
        QTest::newRow("failure") << RemoteConfigFetchStatus::Failure << true << qint64(2);
    }
    void activatesOnlyAfterASuccessfulFetch()
    {
        QFETCH(RemoteConfigFetchStatus, status);
        QFETCH(bool, fetchFails);
        QFETCH(qint64, limit);
        Cloud::FakeRemoteConfigClient client;
        // The fake client has a Quovix defaults file, matching the null identifier used below.
        client.defaultsFiles.insert(u"Quovix-RemoteConfigDefaults"_s, QJsonObject{{u"request_training_per_week"_s, 2}});
        client.remoteValues = QJsonObject{{u"request_training_per_week"_s, 9}};
        client.fetchStatus = status;
        if (fetchFails)
            client.fetchError = ServiceError(u"offline"_s, u"remoteconfig"_s);
        RemoteConfigService service(client, bundleWith(std::nullopt));
        QSignalSpy ended(&service, &RemoteConfigService::fetchEnded);
        // Values can be read right after construction, before the fetch ends, and come from the
        // defaults.
        QCOMPARE(service.integer(u"request_training_per_week"_s), 2); // readers never wait
        QTRY_COMPARE(ended.size(), 1);
        // Activation runs once for a clean success and never for a throttled or failed fetch.
        QCOMPARE(client.activateCalls, status == RemoteConfigFetchStatus::Success && !fetchFails ? 1 : 0);
        QCOMPARE(service.integer(u"request_training_per_week"_s), limit);
        // Keys found in neither the defaults nor the remote values read as 0 and as an empty
        // string.
        QCOMPARE(service.integer(u"album_minimum_images"_s), 0);
        QCOMPARE(service.text(u"version_number_in_review"_s), QString());
    }

    // Each app gets its own client state folder, but both read the same template, which raises the
    // generation quota to 12 and switches model_flavor to "sdxl".
    void shippedDefaultsThenTheTemplate()
    {
        QTemporaryDir dir;
        const QString templatePath = dir.filePath(u"remote_config_template.json"_s);
        {
            QFile file(templatePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"request_generation_per_week": 12, "model_flavor": "sdxl"})");
        }
        for (const QString &app : {u"Quovix"_s, u"Brivel"_s}) {
            // A fresh template source and client for each app, so the second pass does not see the
            // first app's fetched state.
            Cloud::FileRemoteConfigTemplate source(templatePath);
            Cloud::LocalRemoteConfigClient client(dir.filePath(u"state-"_s + app), source);
            const auto identifier = (app == u"Brivel" ? QString::fromUtf16(BuildSettings::brivelBundlePrefix)
                                                      : QString::fromUtf16(BuildSettings::quovixBundlePrefix))
                + u".ios"_s;
            RemoteConfigService service(client, bundleWith(identifier));
            QSignalSpy ended(&service, &RemoteConfigService::fetchEnded);
            for (const QString &key : keys)
                QVERIFY2(client.configValue(key).source() == Cloud::RemoteConfigSource::Default, qPrintable(app + u' ' + key));
            QVERIFY(service.integer(u"request_generation_per_week"_s) > 0);
            QVERIFY(service.integer(u"request_training_per_week"_s) > 0);
            // Both shipped defaults files give "flux" as model_flavor before the fetch.
            QCOMPARE(service.text(u"model_flavor"_s), u"flux"_s);
            QTRY_COMPARE(ended.size(), 1);
            QCOMPARE(service.integer(u"request_generation_per_week"_s), 12);
            QCOMPARE(service.text(u"model_flavor"_s), u"sdxl"_s);
        }
    }
};

QTEST_GUILESS_MAIN(RemoteConfigServiceTest)
#include "RemoteConfigServiceTest.moc"
