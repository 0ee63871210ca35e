/*
 * Checks how AdjustManager drives an attribution client, and how AnalyticsManager records share
 * events. RecordingAttribution logs each client call as text in call order and holds adid
 * callbacks until the test calls answer. This lets a test check what start sends, resolve the
 * pending request itself, and then read the stored id back from the manager. Each test builds its
 * own manager over a fake sign-in client and a tracking settings file in the shared temporary
 * directory.
 */
#include "BuildSettings.h"
#include "Core/Flavour/Flavour.h"
#include "Core/Managers/AdjustManager.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Services/AuthenticationService.h"
#include "tests/Support/FakeAuthClient.h"
#include "tests/Support/RecordingTelemetry.h"
#include "Platform/Telemetry/TrackingAuthorization.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Attribution client that logs "param:", "start:" and "adid?" entries in call order and keeps the
// config passed to start.
struct RecordingAttribution : AttributionClient
{
    QStringList calls;
    // Adid callbacks not yet answered; requestAdid appends to this list and answer drains it.
    std::vector<std::function<void(std::optional<QString>)>> waiting;
    AttributionConfig config;

    void addGlobalPartnerParameter(const QString &key, const QString &value) override
    {
        calls.append(u"param:"_s + key + u'=' + value);
    }
    void start(const AttributionConfig &c) override
    {
        config = c;
        calls.append(u"start:"_s + c.environment);
    }
    void requestAdid(std::function<void(std::optional<QString>)> answer) override
    {
        calls.append(u"adid?"_s);
        waiting.push_back(std::move(answer));
    }
    void answer(std::optional<QString> id)
    {
        // The list is swapped out before the callbacks run. A callback that asks for a new adid
        // therefore queues into an empty list instead of growing the vector being iterated, and
        // that request stays pending for the next answer.
        auto pending = std::exchange(waiting, {});
        for (auto &a : pending)
            a(id);
    }
};

} // namespace

class AdjustManagerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithFlavourTokenAndUser_data();
    void startsWithFlavourTokenAndUser();
    void adidKeptWhenAnswerIsEmpty();
    void shareEventCarriesType();

private:
    // Temporary directory for the tracking authorisation files; it lives as long as the test
    // object.
    QTemporaryDir m_dir;
};

void AdjustManagerTest::startsWithFlavourTokenAndUser_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<std::optional<QString>>("identifier");
    QTest::addColumn<QString>("token");
    // Each flavoured row uses that flavour's bundle prefix plus ".ios" as the main bundle
    // identifier and expects that flavour's token from BuildSettings; only this first row has a
    // signed-in user.
    QTest::newRow("relaunch with a user, Quovix") << true << std::optional(bundlePrefix(Flavour::Quovix) + u".ios"_s)
                                                  << QString::fromUtf16(BuildSettings::quovixAdjustToken);
    QTest::newRow("first launch, Brivel") << false << std::optional(bundlePrefix(Flavour::Brivel) + u".ios"_s)
                                          << QString::fromUtf16(BuildSettings::brivelAdjustToken);
    // The service is still started; it reports the empty token itself.
    QTest::newRow("neither prefix: empty token") << false << std::optional(u"org.example.other"_s) << QString();
}

void AdjustManagerTest::startsWithFlavourTokenAndUser()
{
    QFETCH(bool, signedIn);
    QFETCH(std::optional<QString>, identifier);
    QFETCH(QString, token);
    // The main bundle is set before start runs, since the expected token depends on its
    // identifier.
    Bundle::setMain(Bundle(identifier));
    Cloud::FakeAuthClient client;
    if (signedIn)
        client.setCurrentUser(Cloud::AuthUser{u"uid-1"_s});
    AuthenticationService auth(client);
    RecordingAttribution attribution;
    TrackingAuthorization tracking(m_dir.filePath(u"t.ini"_s));
    AdjustManager manager(auth, attribution, tracking);
    manager.start();
    // With a user, the USER_ID partner parameter is added before start; in every row the
    // environment is production and an adid request follows start.
    const QStringList expected = signedIn ? QStringList{u"param:USER_ID=uid-1"_s, u"start:production"_s, u"adid?"_s}
                                          : QStringList{u"start:production"_s, u"adid?"_s};
    QCOMPARE(attribution.calls, expected);
    QCOMPARE(attribution.config.appToken, token);
    // The manager passes itself as the delegate in the config.
    QCOMPARE(attribution.config.delegate, static_cast<AttributionDelegate *>(&manager));
    // Resolving the pending request stores the adid in the manager.
    attribution.answer(u"adid-1"_s);
    QCOMPARE(manager.adjustId(), std::optional(u"adid-1"_s));
}

void AdjustManagerTest::adidKeptWhenAnswerIsEmpty()
{
    Cloud::FakeAuthClient client;
    AuthenticationService auth(client);
    RecordingAttribution attribution;
    TrackingAuthorization tracking(m_dir.filePath(u"t2.ini"_s));
    AdjustManager manager(auth, attribution, tracking);
    manager.start();
    attribution.answer(u"adid-1"_s);
    // The request made by start was already answered, so the answers below reach the manager only
    // through the new request this attribution change makes.
    manager.attributionChanged({});
    // An empty answer leaves the earlier adid in place rather than clearing it.
    attribution.answer(std::nullopt);
    QCOMPARE(manager.adjustId(), std::optional(u"adid-1"_s));
    manager.attributionChanged({});
    attribution.answer(u"adid-2"_s);
    QCOMPARE(manager.adjustId(), std::optional(u"adid-2"_s));
}

void AdjustManagerTest::shareEventCarriesType()
{
    RecordingAnalytics analytics;
    AnalyticsManager manager(analytics);
    // logShare records a "share" event with its type as text under "type"; logEvent with a name
    // alone records no parameter map at all.
    manager.logShare(AnalyticsManager::ShareType::instagram);
    manager.logEvent(u"menu"_s);
    QCOMPARE(analytics.events, (QStringList{u"share"_s, u"menu"_s}));
    QCOMPARE(analytics.eventParameters.at(0), std::optional(QVariantMap{{u"type"_s, u"instagram"_s}}));
    QCOMPARE(analytics.eventParameters.at(1), std::nullopt);
}

QTEST_GUILESS_MAIN(AdjustManagerTest)
#include "AdjustManagerTest.moc"
