#include "Platform/Device/ApplicationLifecycle.h"
#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/NotificationCenter.h"
#include "Platform/Notifications/NotificationSettingsOpener.h"
#include "Platform/Store/StoreReview.h"
#include "Platform/Telemetry/AttributionClient.h"
#include "Platform/Telemetry/TrackingAuthorization.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "tests/Platform/Settings/FifoWatch.h"
#include "tests/Support/RecordingUrlOpener.h"
#include "tests/Support/TaskOutcome.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Serves as both the notification and the messaging delegate. It only records what reaches it and
// calls each completion at once, so the center never waits on it.
struct RecordingDelegate : NotificationCenterDelegate, MessagingDelegate
{
    // The answer given to every willPresent; foregroundBannerAndTap expects a visible banner under
    // this default.
    PresentationOptions answer = PresentationOption::Banner;
    QStringList opened;
    int presented = 0;
    // One entry per report, including empty ones and repeats, so the number of reports can be
    // counted.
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
    // Pushes every report, even a repeat of the same token;
    // messagingTokenIsStableAndReportedEveryTime expects two entries for two identical APNs
    // tokens.
    void didReceiveRegistrationToken(const std::optional<QString> &token) override { tokens.push_back(token); }
};

// The content is title "Done", body "Your album is ready", the given category and an empty last
// field; foregroundBannerAndTap compares the banner body against this text.
UserNotification notification(const QString &id, const QString &category)
{
    return {id, QDateTime::currentDateTimeUtc(), {u"Done"_s, u"Your album is ready"_s, category, {}}};
}

// `done` is set only after `value`, so a test that waits on `done` reads a finished value.
template<typename T>
struct Outcome
{
    bool done = false;
    T value{};
};

// The returned task is discarded, so the result reaches the test only through `outcome`. That
// local must stay alive until `done` is true, which is why every caller waits on it before leaving
// its scope.
QCoro::Task<> capture(QCoro::Task<bool> task, Outcome<bool> *outcome)
{
    outcome->value = co_await std::move(task);
    outcome->done = true;
}

/// The opener's answer to `url`, once it came.
bool openedBy(UrlOpener &opener, const QUrl &url)
{
    Outcome<bool> outcome;
    capture(opener.open(url, {}), &outcome);
    // A timeout is not reported: `value` keeps its default of false, the same as a refusal.
    [[maybe_unused]] const bool done = QTest::qWaitFor([&] { return outcome.done; });
    return outcome.value;
}

} // namespace

// All tests share one temporary folder, so each one uses its own file or folder names and no state
// carries over between tests.
class NotificationCenterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tapBeforeDelegateIsQueued();
    void foregroundBannerAndTap();
    void authorizationPromptOnceThenKept();
    void settingsPageSwitchIsTheKeptStatus_data();
    void settingsPageSwitchIsTheKeptStatus();
    void statusThatCannotBeKeptIsNeverAuthorised_data();
    void statusThatCannotBeKeptIsNeverAuthorised();
    void settingsAddressOpensThePageAndLeavingItReturnsToTheApp();
    void messagingTokenIsStableAndReportedEveryTime();
    void trackingPromptOnce();
    void attributionIdKeptForTheInstall();

private:
    // Created with the test object and removed along with it.
    QTemporaryDir m_dir;
};

// A tap that arrives before any delegate is set must be held by the center and handed over as soon
// as a delegate is set.
void NotificationCenterTest::tapBeforeDelegateIsQueued()
{
    NotificationCenter center(m_dir.filePath(u"n1.ini"_s));
    center.open(notification(u"1"_s, u"GENERATION_SUCCESS"_s));
    RecordingDelegate delegate;
    // Setting the delegate is what delivers the held response; nothing else runs between this line
    // and the check.
    center.setDelegate(&delegate);
    QCOMPARE(delegate.opened, QStringList{u"GENERATION_SUCCESS"_s});
}

void NotificationCenterTest::foregroundBannerAndTap()
{
    NotificationCenter center(m_dir.filePath(u"n2.ini"_s));
    RecordingDelegate delegate;
    center.setDelegate(&delegate);
    // The second argument marks the app as in the foreground, so willPresent is asked and its
    // Banner answer shows the banner.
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

// The first answer to the prompt is written to the file, and a later center over the same file
// answers from that record without prompting again.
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
        // The task finishes through the event loop after the answer, hence the waiting check.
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

void NotificationCenterTest::settingsPageSwitchIsTheKeptStatus_data()
{
    // The flips are applied in order, so the last one is the setting that sticks.
    QTest::addColumn<int>("promptAnswer"); // -1: never asked, 0: refused, 1: allowed
    QTest::addColumn<QList<bool>>("flips");
    QTest::addColumn<NotificationAuthorizationStatus>("expected");
    using S = NotificationAuthorizationStatus;
    QTest::newRow("refused, then switched on") << 0 << QList<bool>{true} << S::Authorized;
    QTest::newRow("allowed, then switched off") << 1 << QList<bool>{false} << S::Denied;
    QTest::newRow("never asked, switched off") << -1 << QList<bool>{false} << S::Denied;
    QTest::newRow("on, then off again") << 0 << QList<bool>{true, false} << S::Denied;
    // Opening and closing the page without touching the switch keeps the status the prompt gave.
    QTest::newRow("opened and left alone") << 0 << QList<bool>{} << S::Denied;
}

// What the user sets on the page holds at once and for later launches, as the system keeps it;
// the prompt does not come back.
void NotificationCenterTest::settingsPageSwitchIsTheKeptStatus()
{
    QFETCH(int, promptAnswer);
    QFETCH(QList<bool>, flips);
    QFETCH(NotificationAuthorizationStatus, expected);
    // Gives each data row its own file, for example settings-1.ini for the first row, so a status
    // kept by an earlier row cannot leak into the next. The counter is static, so it keeps
    // counting across rows.
    static int row = 0;
    const QString file = m_dir.filePath(u"settings-%1.ini"_s.arg(++row));
    {
        NotificationCenter center(file);
        if (promptAnswer >= 0) {
            Outcome<bool> outcome;
            capture(center.requestAuthorization(), &outcome);
            center.answerAuthorizationPrompt(promptAnswer == 1);
            QTRY_VERIFY(outcome.done);
        }
        QSignalSpy shown(&center, &NotificationCenter::settingsPageVisibleChanged);
        QSignalSpy closed(&center, &NotificationCenter::settingsPageClosed);
        // Opening twice must change visibility only once, as the single `shown` signal confirms.
        center.openSettingsPage();
        center.openSettingsPage();
        QVERIFY(center.settingsPageVisible());
        QCOMPARE(shown.count(), 1);
        for (const bool allowed : flips) {
            center.setNotificationsAllowed(allowed);
            QCOMPARE(center.notificationsAllowed(), allowed);
        }
        // Closing twice must likewise emit `settingsPageClosed` only once.
        center.closeSettingsPage();
        center.closeSettingsPage();
        QVERIFY(!center.settingsPageVisible());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(center.authorizationStatus(), expected);
    }
    NotificationCenter relaunched(file);
    QCOMPARE(relaunched.authorizationStatus(), expected);
    // After a relaunch the request answers from the kept status without a prompt: true only when
    // that status is Authorized.
    Outcome<bool> outcome;
    capture(relaunched.requestAuthorization(), &outcome);
    QVERIFY(!relaunched.authorizationPromptVisible());
    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.value, expected == NotificationAuthorizationStatus::Authorized);
}

void NotificationCenterTest::statusThatCannotBeKeptIsNeverAuthorised_data()
{
    QTest::addColumn<bool>("fifo"); // else a folder
    QTest::newRow("folder in place of the files") << false;
    QTest::newRow("FIFOs in place of the files") << true;
}

// The system/ files of the notification, tracking and review stand-ins: whatever stands in their
// place is never opened, and the switch, the prompts and the review say that nothing was kept.
void NotificationCenterTest::statusThatCannotBeKeptIsNeverAuthorised()
{
    QFETCH(bool, fifo);
    // Its own temporary folder keeps these odd entries out of `m_dir`.
    QTemporaryDir dir;
    const QStringList names{u"notifications.ini"_s, u"tracking.ini"_s, u"review.ini"_s};
    // When `fifo` is set, each name gets a FifoWatch, which must report `made`; at the end none of
    // them may report `opened`.
    std::vector<std::unique_ptr<FifoWatch>> fifos;
    for (const QString &name : names) {
        if (fifo)
            QVERIFY(fifos.emplace_back(std::make_unique<FifoWatch>(dir.filePath(name)))->made);
        else
            QVERIFY(QDir(dir.path()).mkdir(name));
    }
    // The test fails if no warning matching "not kept" arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"not kept"_s));

    NotificationCenter center(dir.filePath(names[0]));
    QSignalSpy statusChanged(&center, &NotificationCenter::authorizationStatusChanged);
    // The switch cannot be stored, so it springs back, and the status signal still fires once.
    center.setNotificationsAllowed(true);
    QVERIFY(!center.notificationsAllowed());
    QCOMPARE(statusChanged.count(), 1); // a switch the user flipped goes back
    TaskOutcome<bool> asked;
    capture(center.requestAuthorization(), &asked);
    QVERIFY(center.authorizationPromptVisible());
    center.answerAuthorizationPrompt(true);
    QTRY_VERIFY(asked.done);
    QCOMPARE(asked.error, std::optional(u"The notification permission could not be kept."_s));
    // The refused answer is not kept, so the status stays NotDetermined instead of becoming
    // Authorized.
    QCOMPARE(center.authorizationStatus(), NotificationAuthorizationStatus::NotDetermined);

    TrackingAuthorization tracking(dir.filePath(names[1]));
    std::optional<TrackingAuthorization::Status> tracked;
    tracking.requestAuthorization([&](TrackingAuthorization::Status status) { tracked = status; });
    tracking.answer(true);
    QCOMPARE(tracked, std::optional(TrackingAuthorization::Status::NotDetermined));

    StoreReview review(dir.filePath(names[2]));
    QSignalSpy requested(&review, &StoreReview::reviewRequested);
    review.requestReview();
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.at(0).at(0), QVariant(false)); // a prompt it cannot count is not shown
    QVERIFY(!review.promptVisible());

    for (const auto &watch : fifos)
        QVERIFY2(!watch->opened, "a FIFO was opened");
}

// Only the exact settings address opens the center's page; any other address goes to the desktop
// opener, if one was given. Closing the page emits willEnterForeground once, no matter how many
// openers exist.
void NotificationCenterTest::settingsAddressOpensThePageAndLeavingItReturnsToTheApp()
{
    NotificationCenter center(m_dir.filePath(u"routing.ini"_s));
    ApplicationLifecycle lifecycle;
    QSignalSpy foreground(&lifecycle, &ApplicationLifecycle::willEnterForeground);
    // `installed` is set so this opener accepts what it is given; its log records each address as
    // "open <url>".
    auto desktop = std::make_shared<RecordingUrlOpener>();
    desktop->installed = true;
    NotificationSettingsOpener opener(center, lifecycle, desktop);
    NotificationSettingsOpener second(center, lifecycle); // one return per closing, however many openers

    QVERIFY(opener.canOpenURL(NotificationCenter::settingsPageUrl()));
    QVERIFY(openedBy(opener, NotificationCenter::settingsPageUrl()));
    QVERIFY(center.settingsPageVisible());
    // The settings address never reaches the desktop opener.
    QVERIFY(desktop->log->isEmpty());
    QCOMPARE(foreground.count(), 0);

    // Only the exact address: another page of the settings is not this one.
    QVERIFY(openedBy(opener, QUrl(u"https://example.com/help"_s)));
    QVERIFY(openedBy(opener, QUrl(u"app-settings:privacy"_s)));
    QCOMPARE(*desktop->log, (QStringList{u"open https://example.com/help"_s, u"open app-settings:privacy"_s}));
    // `second` has no desktop opener, so it refuses an address that is not the settings page.
    QVERIFY(!openedBy(second, QUrl(u"https://example.com/help"_s)));

    center.closeSettingsPage();
    QCOMPARE(foreground.count(), 1);
}

void NotificationCenterTest::messagingTokenIsStableAndReportedEveryTime()
{
    const QString folder = m_dir.filePath(u"messaging"_s);
    RecordingDelegate delegate;
    QString first;
    {
        Messaging messaging(folder);
        messaging.setDelegate(&delegate);
        // No token exists before an APNs token is given.
        QVERIFY(!messaging.fcmToken());
        messaging.setApnsToken("device");
        messaging.setApnsToken("device");
        // Two identical APNs tokens still give two reports, and both carry the same token.
        QTRY_COMPARE(delegate.tokens.size(), 2u);
        first = delegate.tokens.front().value();
        QCOMPARE(delegate.tokens.back(), delegate.tokens.front());
        QVERIFY(first.size() >= 40);
    }
    Messaging relaunched(folder);
    relaunched.setApnsToken("device");
    // No waiting is needed here: the kept token is available from the relaunched object right
    // after setApnsToken.
    QCOMPARE(relaunched.fcmToken(), std::optional(first));
}

void NotificationCenterTest::trackingPromptOnce()
{
    const QString file = m_dir.filePath(u"t.ini"_s);
    TrackingAuthorization tracking(file);
    QSignalSpy prompts(&tracking, &TrackingAuthorization::promptRequested);
    std::vector<TrackingAuthorization::Status> answers;
    // A second request while the prompt is still up shares that prompt, so only one
    // promptRequested is emitted.
    tracking.requestAuthorization([&](TrackingAuthorization::Status s) { answers.push_back(s); });
    tracking.requestAuthorization([&](TrackingAuthorization::Status s) { answers.push_back(s); });
    QCOMPARE(prompts.count(), 1);
    tracking.answer(true);
    // A single answer runs both callbacks before it returns.
    QCOMPARE(answers.size(), 2u);
    TrackingAuthorization relaunched(file);
    QSignalSpy again(&relaunched, &TrackingAuthorization::promptRequested);
    relaunched.requestAuthorization([&](TrackingAuthorization::Status s) { answers.push_back(s); });
    // The relaunched object answers from the kept status without a prompt, possibly through the
    // event loop, hence the waiting check.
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
        // A request made before start is held and answered only once start has run.
        client.requestAdid([&](std::optional<QString> id) { first = id; }); // before start: waits
        // A short pause shows that no answer comes before start.
        QTest::qWait(10);
        QVERIFY(!first);
        client.start({u"abcdefghijkl"_s, u"production"_s, nullptr});
        QTRY_VERIFY(first.has_value());
    }
    // The same folder after a relaunch must give the same id.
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

// A core application without a GUI is enough here, and it supplies the event loop that the QTRY
// checks and the tasks need.
QTEST_GUILESS_MAIN(NotificationCenterTest)
#include "NotificationCenterTest.moc"
