/*
 * Checks how NotificationManager reacts to a NotificationCenter and a Messaging service: tabs
 * chosen from opened notifications, foreground banners, FCM token announcements, authorisation
 * requests and their failures, status refreshes on foreground, and end-to-end local push delivery.
 * init builds a fresh set of services for each test, with the manager last because it takes
 * references to the device service, logger, settings, centre and messaging; cleanup destroys it
 * first. FaultyCenter lets a test make authorisation throw and counts status reads. capture turns
 * the coroutine result of requestAuth into flags that QTRY_VERIFY can poll.
 */
#include "Core/Managers/NotificationManager.h"
#include "Core/Services/DeviceService.h"
#include "Orbanix/Logger.h"
#include "Platform/Device/ApplicationLifecycle.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Notifications/LocalPushDelivery.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/Telemetry/CrashReporter.h"

#include "tests/Support/RecordingTelemetry.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Status = NotificationManager::AuthorizationStatus;

namespace {

/// A centre whose authorisation can fail, and that counts status reads.
class FaultyCenter : public NotificationCenter
{
public:
    using NotificationCenter::NotificationCenter;
    // When set, requestAuthorization throws a ServiceError instead of showing the prompt.
    bool failRequest = false;
    // Incremented once for each status read the manager starts.
    int statusReads = 0;

    QCoro::Task<bool> requestAuthorization() override
    {
        if (failRequest)
            throw ServiceError(u"Notifications are unavailable."_s);
        co_return co_await NotificationCenter::requestAuthorization();
    }
    void getAuthorizationStatus(std::function<void(NotificationAuthorizationStatus)> completion) override
    {
        ++statusReads;
        NotificationCenter::getAuthorizationStatus(std::move(completion));
    }
};

struct Outcome
{
    bool done = false;
    bool value = false;
};

// Awaits the task and records its result; done is set only after value, so a test that sees done
// can read value.
QCoro::Task<> capture(QCoro::Task<bool> task, Outcome *outcome)
{
    outcome->value = co_await std::move(task);
    outcome->done = true;
}

UserNotification withCategory(const QString &category)
{
    // Notification "n1" stamped with the current time, with a fixed title and body, the given
    // category and one user-info pair.
    return {u"n1"_s, QDateTime::currentDateTimeUtc(), {u"Title"_s, u"Body"_s, category, {{u"k"_s, u"v"_s}}}};
}

} // namespace

class NotificationManagerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A new directory for each test, so the centre and messaging files start without earlier
        // data.
        m_dir = std::make_unique<QTemporaryDir>();
        m_lifecycle = std::make_unique<ApplicationLifecycle>();
        m_device = std::make_unique<DeviceService>(DeviceInfo{u"Desktop"_s, u"host"_s, u"Linux"_s, u"1"_s}, *m_lifecycle);
        m_logger = std::make_unique<Logger>(m_reporter);
        m_settings = std::make_unique<SettingsStore>(QString());
        m_center = std::make_unique<FaultyCenter>(m_dir->filePath(u"center.ini"_s));
        m_messaging = std::make_unique<Messaging>(m_dir->filePath(u"messaging"_s));
        // Built last because it holds references to every service above.
        m_manager = std::make_unique<NotificationManager>(*m_device, *m_logger, *m_settings, *m_center, *m_messaging);
    }
    // Only the manager, messaging and centre are reset here; the rest are replaced by the next
    // init.
    void cleanup()
    {
        m_manager.reset();
        m_messaging.reset();
        m_center.reset();
    }

    void routesOpenedNotificationToTab_data();
    void routesOpenedNotificationToTab();
    void foregroundNotificationIsBannerOnly();
    void tokenAnnouncedOnEveryDelivery();
    void requestAuthOutcomes_data();
    void requestAuthOutcomes();
    void statusRefreshedAtStartAndOnForeground();
    void pushForThisInstallShowsBannerAndTapSelectsTab();
    void screensSelectATabFromQml();

private:
    // Kept as a plain member so it outlives every logger that init creates.
    RecordingCrashReporter m_reporter;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ApplicationLifecycle> m_lifecycle;
    std::unique_ptr<DeviceService> m_device;
    std::unique_ptr<Logger> m_logger;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<FaultyCenter> m_center;
    std::unique_ptr<Messaging> m_messaging;
    std::unique_ptr<NotificationManager> m_manager;
};

void NotificationManagerTest::routesOpenedNotificationToTab_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("tab"); // -1: unchanged
    QTest::newRow("training success") << u"TRAINING_SUCCESS"_s << 0;
    QTest::newRow("training failed") << u"TRAINING_FAILED"_s << 2;
    QTest::newRow("generation success") << u"GENERATION_SUCCESS"_s << 1;
    QTest::newRow("generation failed") << u"GENERATION_FAILED"_s << 0;
    QTest::newRow("unknown") << u"PROMOTION"_s << -1;
    // Category matching is case-sensitive: this mixed-case spelling selects no tab.
    QTest::newRow("other case") << u"Generation_Success"_s << -1;
    QTest::newRow("none") << QString() << -1;
}

void NotificationManagerTest::routesOpenedNotificationToTab()
{
    QFETCH(QString, category);
    QFETCH(int, tab);
    // Preset to 7, so a category that maps to no tab shows up as this value left unchanged.
    m_settings->setValue(u"selectedTab"_s, 7);
    QSignalSpy received(m_messaging.get(), &Messaging::messageReceived);
    // Opening goes through the manager, which writes selectedTab for known categories.
    m_center->open(withCategory(category));
    QCOMPARE(m_manager->selectedTab(), std::optional<qint64>(tab < 0 ? 7 : tab));
    QCOMPARE(received.count(), 1); // delivery reported for every category
}

void NotificationManagerTest::foregroundNotificationIsBannerOnly()
{
    // true marks delivery while the app is in front: a banner shows and nothing is added to the
    // delivered list, yet messaging still counts the message.
    m_center->deliver(withCategory(u"GENERATION_SUCCESS"_s), true);
    QVERIFY(m_center->bannerVisible());
    QVERIFY(m_center->deliveredNotifications().empty());
    QCOMPARE(m_messaging->receivedMessageCount(), 1);
    m_center->tapBanner();
    // GENERATION_SUCCESS maps to tab 1, as in the routing rows.
    QCOMPARE(m_manager->selectedTab(), std::optional<qint64>(1));
}

void NotificationManagerTest::tokenAnnouncedOnEveryDelivery()
{
    QSignalSpy spy(m_manager.get(), &NotificationManager::fcmTokenAssigned);
    std::vector<std::optional<QString>> seen;
    // The publisher calls the sink at once with the current value, then again after each delivery.
    auto subscription = m_manager->fcmTokenPublisher().sink([&](const std::optional<QString> &t) { seen.push_back(t); });
    // Repeating the same token still announces it, and clearing it to nullopt announces too: three
    // signals for three calls.
    m_manager->didReceiveRegistrationToken(u"tok"_s);
    m_manager->didReceiveRegistrationToken(u"tok"_s);
    m_manager->didReceiveRegistrationToken(std::nullopt);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(seen.size(), 4u); // the current value first
    QCOMPARE(m_manager->fcmToken(), std::nullopt);
}

void NotificationManagerTest::requestAuthOutcomes_data()
{
    QTest::addColumn<int>("answer"); // 1 allow, 0 refuse, -1 the centre fails
    QTest::addColumn<bool>("granted");
    QTest::addColumn<int>("alerts");
    QTest::newRow("granted") << 1 << true << 0;
    QTest::newRow("denied") << 0 << false << 0;
    QTest::newRow("failing") << -1 << false << 1;
}

void NotificationManagerTest::requestAuthOutcomes()
{
    QFETCH(int, answer);
    QFETCH(bool, granted);
    QFETCH(int, alerts);
    // The first status read completes later; waiting for it gives the status compared below a
    // known starting point.
    QTRY_VERIFY(m_manager->hasAuthorizationStatus());
    QSignalSpy alertSpy(m_logger.get(), &Logger::alertErrorAssigned);
    // A negative answer makes the centre throw, so no prompt is shown and answering is skipped.
    m_center->failRequest = answer < 0;
    Outcome outcome;
    capture(m_manager->requestAuth(), &outcome);
    if (answer >= 0) {
        QVERIFY(m_center->authorizationPromptVisible());
        m_center->answerAuthorizationPrompt(answer == 1);
    }
    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.value, granted);
    QCOMPARE(alertSpy.count(), alerts);
    if (alerts)
        QCOMPARE(m_logger->alertErrorText(), u"Notifications are unavailable."_s);
    // A failed request leaves the status NotDetermined; otherwise the status follows the user's
    // answer.
    const Status expected = answer < 0 ? Status::NotDetermined : (granted ? Status::Authorized : Status::Denied);
    QCOMPARE(m_manager->authorizationStatus(), std::optional(expected));
}

void NotificationManagerTest::statusRefreshedAtStartAndOnForeground()
{
    // The manager reads the status once while being built.
    QCOMPARE(m_center->statusReads, 1); // at construction
    QTRY_COMPARE(m_manager->authorizationStatus(), std::optional(Status::NotDetermined));
    m_lifecycle->postWillEnterForeground();
    m_lifecycle->postWillEnterForeground();
    // Each foreground event starts one more read, so two events take the count from 1 to 3 by the
    // time the posts return.
    QCOMPARE(m_center->statusReads, 3);
}

void NotificationManagerTest::pushForThisInstallShowsBannerAndTapSelectsTab()
{
    bool inFront = true;
    // The lambda tells delivery whether the app is in front; flipping inFront later changes how
    // the same push is shown.
    LocalPushDelivery delivery(*m_center, *m_messaging, [&inFront] { return inFront; });
    // An APNs token lets messaging assign the FCM token, which the manager takes up
    // asynchronously.
    m_messaging->setApnsToken("device");
    QTRY_VERIFY(m_manager->fcmToken().has_value());
    const QString token = *m_manager->fcmToken();
    const Cloud::PushMessage push{token, u"TRAINING_FAILED"_s, u"Training failed"_s, u"Try again"_s, {}};

    delivery.send(push); // no permission yet: nothing shows
    QVERIFY(!m_center->bannerVisible());

    Outcome outcome;
    capture(m_manager->requestAuth(), &outcome);
    m_center->answerAuthorizationPrompt(true);
    QTRY_VERIFY(outcome.done);

    // A push addressed to another token is not shown on this install.
    delivery.send({u"another-device"_s, u"TRAINING_FAILED"_s, {}, {}, {}});
    QVERIFY(!m_center->bannerVisible());
    delivery.send(push);
    QVERIFY(m_center->bannerVisible());
    QCOMPARE(m_center->bannerTitle(), u"Training failed"_s);
    m_center->tapBanner();
    // TRAINING_FAILED maps to tab 2.
    QCOMPARE(m_manager->selectedTab(), std::optional<qint64>(2));

    inFront = false; // in the background it waits in the list
    delivery.send(push);
    QVERIFY(!m_center->bannerVisible());
    QCOMPARE(m_center->deliveredNotifications().size(), 1u);
}

void NotificationManagerTest::screensSelectATabFromQml()
{
    QJSEngine engine;
    QJSEngine::setObjectOwnership(m_manager.get(), QJSEngine::CppOwnership);
    engine.globalObject().setProperty(u"notifications"_s, engine.newQObject(m_manager.get()));
    // setSelectedTab is callable from script and stores the tab under the "selectedTab" setting.
    const QJSValue result = engine.evaluate(u"notifications.setSelectedTab(2)"_s);
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    QCOMPARE(m_settings->integerValue(u"selectedTab"_s), 2);
}

QTEST_GUILESS_MAIN(NotificationManagerTest)
#include "NotificationManagerTest.moc"
