#include "Core/Flavour/Flavour.h"
#include "Core/Managers/AdjustManager.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Services/AuthenticationService.h"
#include "tests/Support/FakeAuthClient.h"
#include "Platform/Telemetry/AnalyticsClient.h"
#include "Platform/Telemetry/TrackingAuthorization.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct RecordingAttribution : AttributionClient
{
    QStringList calls;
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
        auto pending = std::exchange(waiting, {});
        for (auto &a : pending)
            a(id);
    }
};

struct RecordingAnalytics : AnalyticsClient
{
    std::vector<std::pair<QString, std::optional<QVariantMap>>> events;
    void logEvent(const QString &name, const std::optional<QVariantMap> &parameters) override
    {
        events.emplace_back(name, parameters);
    }
    void setUserId(const std::optional<QString> &) override {}
};

} // namespace

class AdjustManagerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startWithAndWithoutUser_data();
    void startWithAndWithoutUser();
    void adidKeptWhenAnswerIsEmpty();
    void shareEventCarriesType();

private:
    QTemporaryDir m_dir;
};

void AdjustManagerTest::startWithAndWithoutUser_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("relaunch with a user") << true;
    QTest::newRow("first launch") << false;
}

void AdjustManagerTest::startWithAndWithoutUser()
{
    QFETCH(bool, signedIn);
    Cloud::FakeAuthClient client;
    if (signedIn)
        client.setCurrentUser(Cloud::AuthUser{u"uid-1"_s});
    AuthenticationService auth(client);
    RecordingAttribution attribution;
    TrackingAuthorization tracking(m_dir.filePath(u"t.ini"_s));
    AdjustManager manager(auth, attribution, tracking);
    manager.start();
    const QStringList expected = signedIn ? QStringList{u"param:USER_ID=uid-1"_s, u"start:production"_s, u"adid?"_s}
                                          : QStringList{u"start:production"_s, u"adid?"_s};
    QCOMPARE(attribution.calls, expected);
    QCOMPARE(attribution.config.appToken, adjustAppToken());
    QCOMPARE(attribution.config.delegate, static_cast<AttributionDelegate *>(&manager));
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
    manager.attributionChanged({});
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
    manager.logShare(AnalyticsManager::ShareType::instagram);
    manager.logEvent(u"menu"_s);
    QCOMPARE(analytics.events.size(), 2u);
    QCOMPARE(analytics.events[0].first, u"share"_s);
    QCOMPARE(analytics.events[0].second, std::optional(QVariantMap{{u"type"_s, u"instagram"_s}}));
    QCOMPARE(analytics.events[1].second, std::nullopt);
}

QTEST_GUILESS_MAIN(AdjustManagerTest)
#include "AdjustManagerTest.moc"
