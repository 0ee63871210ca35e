/*
 * Builds BrivelApp over a recording platform and checks how it behaves. The checks cover the exact
 * order of platform calls made while constructing, push-token writes, which user ids reach
 * analytics, error alerts for failed sign-ins, the tab chosen by a notification that launched the
 * app, how opened URLs reach the TikTok kit, and system prompts shown as window alerts. The local
 * Platform swaps in CountingTikTok so that kit calls can be counted and inspected.
 */
#include "App/AppDelegate.h"
#include "App/BrivelApp.h"
#include "Core/Flavour/Flavour.h"
#include "Core/Hub/BrivelManager.h"
#include "Core/Managers/AdjustManager.h"
#include "Core/Managers/NotificationManager.h"
#include "Core/Services/AuthenticationService.h"
#include "Platform/UI/AlertQueue.h"
#include "tests/Support/RecordingAppPlatform.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

/// Counts what the kit is handed.
class CountingTikTok : public TikTokOpenSdk
{
public:
    // Records the call, then forwards it, so the base kit's answer is what the app sees.
    bool handleOpenUrl(const QUrl &url, const std::optional<QString> &source, const QVariant &annotation) override
    {
        ++urlCalls;
        lastSource = source;
        lastAnnotation = annotation;
        return TikTokOpenSdk::handleOpenUrl(url, source, annotation);
    }
    int urlCalls = 0;
    std::optional<QString> lastSource;
    QVariant lastAnnotation;
};

class Platform : public RecordingAppPlatform
{
public:
    // Logs "tikTok" so the moment the kit is fetched appears in the checked call order.
    TikTokOpenSdk &tikTok() override
    {
        calls << u"tikTok"_s;
        return counting;
    }
    // Owned by the platform and handed out by reference, so it lives as long as the platform.
    CountingTikTok counting;
};

int pushTokenWrites(Platform &platform)
{
    // Each asynchronous database write is counted as one push-token write.
    return platform.db.calls(Cloud::FakeDatabase::Operation::WriteAsync);
}

} // namespace

class BrivelAppTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The bundle name "Brivel" is the one systemPromptsAreWindowAlerts expects to find quoted
        // in the alert titles.
        Bundle::setMain(Bundle(bundlePrefix(Flavour::Brivel) + u".test"_s, {{u"CFBundleName"_s, u"Brivel"_s}, {u"CFBundleShortVersionString"_s, u"1.0"_s}}));
    }

    void buildsTheGraphInOrder_data()
    {
        QTest::addColumn<QString>("bundleIdentifier");
        QTest::addColumn<bool>("hasProvider");
        QTest::newRow("attestable") << u"app.test"_s << true;
        // An empty identifier leaves App Check without a provider, yet construction makes the same
        // calls.
        QTest::newRow("no identifier: no provider, start-up goes on") << QString() << false;
    }
    void buildsTheGraphInOrder()
    {
        QFETCH(QString, bundleIdentifier);
        QFETCH(bool, hasProvider);
        Platform platform;
        platform.bundleIdentifier = bundleIdentifier;
        BrivelApp app(platform);
        // The comparison is exact, so the second "settingsStores" and every step's position are
        // part of what is checked.
        const QStringList expected{u"crashReporter"_s, u"installAppCheckProviderFactory"_s, u"configureCloud"_s,
                                   u"auth"_s, u"database"_s, u"storage"_s, u"functions"_s, u"settingsStores"_s,
                                   u"remoteConfig"_s, u"deviceInfo"_s, u"lifecycle"_s, u"tikTok"_s,
                                   u"initializeSnapKit"_s, u"settingsStores"_s, u"notificationCenter"_s,
                                   u"messaging"_s, u"attribution"_s, u"tracking"_s, u"analytics"_s};
        QCOMPARE(platform.calls, expected);
        QCOMPARE(platform.misuses, QStringList());
        // The kit has been given an app id by the time construction ends.
        QCOMPARE(platform.counting.appId(), u"APP_ID"_s);
        QCOMPARE(platform.appCheck.provider() != nullptr, hasProvider);
        // Nothing of the scene runs before the scene appears.
        QCOMPARE(platform.authClient.signInCalls(), 0);
    }

    void launchRegistersForPushesAndHandsEveryTokenToTheHub()
    {
        Platform platform;
        platform.authClient.setCurrentUser(Cloud::AuthUser{u"user-1"_s});
        BrivelApp app(platform);
        app.sceneAppeared();
        // Gives a pending write time to happen; none may, since there is no token yet.
        QTest::qWait(50);
        QCOMPARE(pushTokenWrites(platform), 0); // absent token at start: nothing written

        // Launching registers for pushes. The token arrives later, so the checks below poll.
        app.launch();
        QTRY_VERIFY(app.notificationManager()->fcmToken().has_value());
        QCOMPARE(platform.messagingService.apnsTokenType(), std::optional(Messaging::ApnsTokenType::Production));
        QTRY_COMPARE(pushTokenWrites(platform), 1);
        // The same token again is written again.
        app.notificationManager()->didReceiveRegistrationToken(app.notificationManager()->fcmToken());
        QTRY_COMPARE(pushTokenWrites(platform), 2);
        // An absent token writes nothing.
        app.notificationManager()->didReceiveRegistrationToken(std::nullopt);
        QTest::qWait(50);
        QCOMPARE(pushTokenWrites(platform), 2);
    }

    void passesUserIdChangesAfterTheSceneAppeared()
    {
        Platform platform;
        platform.authClient.setCurrentUser(Cloud::AuthUser{u"restored"_s});
        BrivelApp app(platform);
        // The restored user reaches the hub before the scene appears.
        QTRY_COMPARE(app.brivelManager()->signedInUserId(), std::optional(u"restored"_s));
        app.sceneAppeared();
        QTest::qWait(20);
        // That restored user is not sent to analytics; only changes after sceneAppeared are.
        QVERIFY(platform.analyticsClient.userIds.empty());
        platform.authClient.setCurrentUser(Cloud::AuthUser{u"next"_s});
        platform.authClient.setCurrentUser(std::nullopt);
        // Two changes are sent: the new user, then sign-out as an empty optional.
        QTRY_COMPARE(platform.analyticsClient.userIds.size(), size_t(2));
        QCOMPARE(platform.analyticsClient.userIds[0], std::optional(u"next"_s));
        QCOMPARE(platform.analyticsClient.userIds[1], std::nullopt);
    }

    void failedSignInShowsOneErrorAlertPerFailure()
    {
        Platform platform;
        // The sign-in started by sceneAppeared fails with this text.
        platform.authClient.failNextSignIn = ServiceError(u"The network is unreachable."_s);
        BrivelApp app(platform);
        app.sceneAppeared();
        QTRY_COMPARE(app.alerts()->count(), 1);
        const AlertRequest alert = app.alerts()->current();
        QCOMPARE(alert.title, u"Error"_s);
        QCOMPARE(alert.message, u"The network is unreachable."_s);
        const QList<AlertButton> buttons = alert.buttons;
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0].text, u"Close"_s);
        // A second failure, even with the same text, is a second alert.
        platform.authClient.failNextSignIn = ServiceError(u"The network is unreachable."_s);
        auto *hub = app.brivelManager();
        // Starting a new sign-in makes a second failure, and it is not merged with the first alert
        // even though the text is the same.
        hub->prepareUser();
        QTRY_COMPARE(app.alerts()->count(), 2);
    }

    void coldLaunchTapSelectsTheTab_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("tab");
        QTest::newRow("generation done") << u"GENERATION_SUCCESS"_s << 1;
        QTest::newRow("training failed") << u"TRAINING_FAILED"_s << 2;
        QTest::newRow("unknown") << u"OTHER"_s << 0;
    }
    void coldLaunchTapSelectsTheTab()
    {
        QFETCH(QString, category);
        QFETCH(int, tab);
        Platform platform;
        // The tap that launched the app arrives before anything of the app exists.
        platform.notifications.open(UserNotification{u"n1"_s, QDateTime::currentDateTimeUtc(), {u"Done"_s, u"Your images are ready"_s, category, {}}});
        BrivelApp app(platform);
        // Tab 0 stands for an unknown category, which leaves the setting unwritten.
        if (tab != 0)
            QTRY_COMPARE(platform.settings.standard().integerValue(u"selectedTab"_s), tab);
        else {
            QTest::qWait(50);
            QVERIFY(!platform.settings.standard().contains(u"selectedTab"_s));
        }
        // The tap also reaches the messaging service exactly once.
        QCOMPARE(platform.messagingService.receivedMessageCount(), 1);
    }

    void openedUrlsReachTheKitOnlyWithTheirOptions_data()
    {
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<int>("kitCalls");
        QTest::addColumn<bool>("handled");
        const QString source = AppDelegate::sourceApplicationOption;
        const QString annotation = AppDelegate::annotationOption;
        // Only a text source together with an annotation is handed to the kit; otherwise the kit
        // is not called and the URL is not handled.
        QTest::newRow("source and annotation") << QVariantMap{{source, u"com.tiktok"_s}, {annotation, 1}} << 1 << true;
        QTest::newRow("no annotation") << QVariantMap{{source, u"com.tiktok"_s}} << 0 << false;
        QTest::newRow("source not text") << QVariantMap{{source, 7}, {annotation, 1}} << 0 << false;
    }
    void openedUrlsReachTheKitOnlyWithTheirOptions()
    {
        QFETCH(QVariantMap, options);
        QFETCH(int, kitCalls);
        QFETCH(bool, handled);
        Platform platform;
        BrivelApp app(platform);
        app.launch();
        // Uses the kit's own callback scheme, so the URL is one the kit could claim.
        const QUrl url(platform.counting.callbackScheme() + u"://share?state=ok"_s);
        QCOMPARE(app.appDelegate()->openUrl(url, options), handled);
        QCOMPARE(platform.counting.urlCalls, kitCalls);
        // The app delegate is installed as the kit's log delegate.
        QCOMPARE(platform.counting.logDelegate(), app.appDelegate());
    }

    void legacyUrlHandOverPassesAnEmptyAnnotation()
    {
        Platform platform;
        BrivelApp app(platform);
        app.launch();
        // The older hand-over always calls the kit, with no source and an empty-string annotation;
        // for this URL the kit does not handle it.
        QVERIFY(!app.appDelegate()->handleOpenUrl(QUrl(u"https://example.com/"_s)));
        QCOMPARE(platform.counting.urlCalls, 1);
        QCOMPARE(platform.counting.lastSource, std::nullopt);
        QCOMPARE(platform.counting.lastAnnotation, QVariant(QString()));
    }

    void systemPromptsAreWindowAlerts_data()
    {
        QTest::addColumn<bool>("tracking");
        QTest::addColumn<int>("button");
        QTest::newRow("tracking allowed") << true << 1;
        QTest::newRow("tracking refused") << true << 0;
        QTest::newRow("notifications allowed") << false << 1;
        QTest::newRow("notifications refused") << false << 0;
    }
    void systemPromptsAreWindowAlerts()
    {
        QFETCH(bool, tracking);
        QFETCH(int, button);
        Platform platform;
        BrivelApp app(platform);
        if (tracking) {
            app.adjustManager()->requestTrackingAuthorization();
        } else {
            // The notification request is queued on the event loop, and the alert is then polled
            // for.
            QTimer::singleShot(0, [&] { app.notificationManager()->requestAuth(); });
        }
        QTRY_COMPARE(app.alerts()->count(), 1);
        // The title quotes the bundle name set in initTestCase in curly quotes.
        QVERIFY(app.alerts()->current().title.contains(u"\u201CBrivel\u201D"_s));
        // Button 1 allows and button 0 refuses, as the checks below map them.
        app.alerts()->answer(app.alerts()->current().id, button);
        if (tracking) {
            QTRY_COMPARE(platform.trackingAuthorization.status(),
                         button == 1 ? TrackingAuthorization::Status::Authorized : TrackingAuthorization::Status::Denied);
        } else {
            QTRY_COMPARE(app.notificationManager()->authorizationStatus(),
                         std::optional(button == 1 ? NotificationManager::AuthorizationStatus::Authorized
                                                   : NotificationManager::AuthorizationStatus::Denied));
        }
    }
};

QTEST_MAIN(BrivelAppTest)

#include "BrivelAppTest.moc"
