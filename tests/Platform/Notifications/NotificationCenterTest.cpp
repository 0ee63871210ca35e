#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/NotificationCenter.h"
#include "Platform/Telemetry/AttributionClient.h"
#include "Platform/Telemetry/TrackingAuthorization.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct RecordingDelegate : NotificationCenterDelegate, MessagingDelegate
{
    PresentationOptions answer = PresentationOption::Banner;
    QStringList opened;
    int presented = 0;
    std::vector<std::optional<QString>> tokens;

    void willPresent(const UserNotification &, std::function<void(PresentationOptions)> completion) override
    {
        ++presented;
        completion(answer);
    }
    void didReceive(const NotificationResponse &response, std::function<void()> completion) override
    {
        opened.append(response.notification.content.categoryIdentifier);
        completion();
    }
    void didReceiveRegistrationToken(const std::optional<QString> &token) override { tokens.push_back(token); }
};

UserNotification notification(const QString &id, const QString &category)
{
    return {id, QDateTime::currentDateTimeUtc(), {u"Done"_s, u"Your album is ready"_s, category, {}}};
}

template<typename T>
struct Outcome
{
    bool done = false;
    T value{};
};

QCoro::Task<> capture(QCoro::Task<bool> task, Outcome<bool> *outcome)
{
    outcome->value = co_await std::move(task);
    outcome->done = true;
}

} // namespace

class NotificationCenterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tapBeforeDelegateIsQueued();
    void foregroundBannerAndTap();
    void authorizationPromptOnceThenKept();
    void messagingTokenIsStableAndReportedEveryTime();
    void trackingPromptOnce();
    void attributionIdKeptForTheInstall();

private:
    QTemporaryDir m_dir;
};

void NotificationCenterTest::tapBeforeDelegateIsQueued()
{
    NotificationCenter center(m_dir.filePath(u"n1.ini"_s));
    center.open(notification(u"1"_s, u"GENERATION_SUCCESS"_s));
    RecordingDelegate delegate;
    center.setDelegate(&delegate);
    QCOMPARE(delegate.opened, QStringList{u"GENERATION_SUCCESS"_s});
}

void NotificationCenterTest::foregroundBannerAndTap()
{
    NotificationCenter center(m_dir.filePath(u"n2.ini"_s));
    RecordingDelegate delegate;
    center.setDelegate(&delegate);
    center.deliver(notification(u"1"_s, u"TRAINING_SUCCESS"_s), true);
    QCOMPARE(delegate.presented, 1);
    QVERIFY(center.bannerVisible());
    QCOMPARE(center.bannerBody(), u"Your album is ready"_s);
    QVERIFY(center.deliveredNotifications().empty()); // banner only: not in the list
    center.tapBanner();
    QVERIFY(!center.bannerVisible());
    QCOMPARE(delegate.opened, QStringList{u"TRAINING_SUCCESS"_s});

    // In the background the system keeps it in the list; opening it removes it.
    center.deliver(notification(u"2"_s, u"TRAINING_FAILED"_s), false);
    QCOMPARE(center.deliveredNotifications().size(), 1u);
    center.open(center.deliveredNotifications().front());
    QVERIFY(center.deliveredNotifications().empty());
}

void NotificationCenterTest::authorizationPromptOnceThenKept()
{
    const QString file = m_dir.filePath(u"n3.ini"_s);
    {
        NotificationCenter center(file);
        QCOMPARE(center.authorizationStatus(), NotificationAuthorizationStatus::NotDetermined);
        Outcome<bool> outcome;
        capture(center.requestAuthorization(), &outcome);
        QVERIFY(center.authorizationPromptVisible());
        center.answerAuthorizationPrompt(false);
        QTRY_VERIFY(outcome.done);
        QCOMPARE(outcome.value, false);
    }
    NotificationCenter again(file);
    QCOMPARE(again.authorizationStatus(), NotificationAuthorizationStatus::Denied);
    Outcome<bool> outcome;
    capture(again.requestAuthorization(), &outcome);
    QVERIFY(!again.authorizationPromptVisible());
    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.value, false);
}

void NotificationCenterTest::messagingTokenIsStableAndReportedEveryTime()
{
    const QString folder = m_dir.filePath(u"messaging"_s);
    RecordingDelegate delegate;
    QString first;
    {
        Messaging messaging(folder);
        messaging.setDelegate(&delegate);
        QVERIFY(!messaging.fcmToken());
        messaging.setApnsToken("device");
        messaging.setApnsToken("device");
        QTRY_COMPARE(delegate.tokens.size(), 2u);
        first = delegate.tokens.front().value();
        QCOMPARE(delegate.tokens.back(), delegate.tokens.front());
        QVERIFY(first.size() >= 40);
    }
    Messaging relaunched(folder);
    relaunched.setApnsToken("device");
    QCOMPARE(relaunched.fcmToken(), std::optional(first));
}

void NotificationCenterTest::trackingPromptOnce()
{
    const QString file = m_dir.filePath(u"t.ini"_s);
    TrackingAuthorization tracking(file);
    QSignalSpy prompts(&tracking, &TrackingAuthorization::promptRequested);
    std::vector<TrackingAuthorization::Status> answers;
    tracking.requestAuthorization([&](TrackingAuthorization::Status s) { answers.push_back(s); });
    tracking.requestAuthorization([&](TrackingAuthorization::Status s) { answers.push_back(s); });
    QCOMPARE(prompts.count(), 1);
    tracking.answer(true);
    QCOMPARE(answers.size(), 2u);
    TrackingAuthorization relaunched(file);
    QSignalSpy again(&relaunched, &TrackingAuthorization::promptRequested);
    relaunched.requestAuthorization([&](TrackingAuthorization::Status s) { answers.push_back(s); });
    QTRY_COMPARE(answers.size(), 3u);
    QCOMPARE(again.count(), 0);
    QCOMPARE(answers.back(), TrackingAuthorization::Status::Authorized);
}

void NotificationCenterTest::attributionIdKeptForTheInstall()
{
    const QString folder = m_dir.filePath(u"telemetry"_s);
    std::optional<QString> first;
    {
        LocalAttributionClient client(folder);
        client.requestAdid([&](std::optional<QString> id) { first = id; }); // before start: waits
        QTest::qWait(10);
        QVERIFY(!first);
        client.start({u"abcdefghijkl"_s, u"production"_s, nullptr});
        QTRY_VERIFY(first.has_value());
    }
    LocalAttributionClient relaunched(folder);
    relaunched.start({u"abcdefghijkl"_s, u"production"_s, nullptr});
    std::optional<QString> second;
    relaunched.requestAdid([&](std::optional<QString> id) { second = id; });
    QTRY_VERIFY(second.has_value());
    QCOMPARE(second, first);

    QFile log(folder + u"/attribution.jsonl"_s);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(!log.readAll().contains("abcdefghijkl")); // the token is written only as a digest
}

QTEST_GUILESS_MAIN(NotificationCenterTest)
#include "NotificationCenterTest.moc"
