/*
 * Builds the app's object graph on a platform and wires its runtime reactions. The constructor
 * configures the cloud, then makes each service, the hub over references to them, the managers and
 * the alert queue, and it connects the system prompts to alerts. launch() and sceneAppeared() each
 * do their work only once: the first adds the delegate, the second adds the scene's subscriptions.
 * Prompt ids record which queued alert belongs to which system prompt, so that each answer goes
 * back to the right service.
 */
#include "App/BrivelApp.h"

#include "App/AppDelegate.h"
#include "App/AppPlatform.h"
#include "App/BrivelAppCheckProviderFactory.h"
#include "Look/NavigationBarTheme.h"
#include "Look/TabBarTheme.h"
#include "Core/Flavour/Flavour.h"
#include "Core/Hub/BrivelManager.h"
#include "Core/Managers/AdjustManager.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Managers/NotificationManager.h"
#include "Core/Qml/CoreSingletons.h"
#include "Core/Services/AuthenticationService.h"
#include "Core/Services/DeviceService.h"
#include "Core/Services/FirestoreService.h"
#include "Core/Services/FunctionsService.h"
#include "Core/Services/InstagramService.h"
#include "Core/Managers/LinkOpener.h"
#include "Core/Services/RemoteConfigService.h"
#include "Core/Services/SnapService.h"
#include "Core/Services/StorageService.h"
#include "Core/Services/TikTokService.h"
#include "Core/Services/UserDefaultsService.h"
#include "Orbanix/Logger.h"
#include "Platform/Device/DeviceInfo.h"
#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/NotificationCenter.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/Telemetry/AttributionClient.h"
#include "Platform/Settings/SettingsStores.h"
#include "Platform/Share/SnapchatApi.h"
#include "Platform/Share/TikTokOpenSdk.h"
#include "Platform/Share/TikTokShareRequest.h"
#include "Platform/Store/StoreReview.h"
#include "Platform/Telemetry/AnalyticsClient.h"
#include "Platform/Telemetry/TrackingAuthorization.h"
#include "Platform/UI/AlertQueue.h"

#include <QPointer>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace {
// Registered with the share kit in the constructor.
const QString tikTokAppId = u"APP_ID"_s;

// Fire and forget: the hub's operations report their own failures.
QCoro::Task<> prepareUser(QPointer<BrivelManager> hub)
{
    // A hub that is already destroyed leaves the task with nothing to do.
    if (hub)
        co_await hub->prepareUser();
}

QCoro::Task<> addUserPushToken(QPointer<BrivelManager> hub, QString token)
{
    if (hub)
        co_await hub->addUserPushToken(std::move(token));
}
} // namespace

BrivelApp::BrivelApp(AppPlatform &platform, Bundle bundle, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_bundle(std::move(bundle))
{
    m_logger = std::make_unique<Logger>(platform.crashReporter());
    // The attestation factory has to be installed before configureCloud(), and the cloud handles
    // read below are valid only after it.
    platform.installAppCheckProviderFactory(std::make_unique<BrivelAppCheckProviderFactory>());
    platform.configureCloud();
    m_authenticationService = std::make_unique<AuthenticationService>(platform.auth());
    m_firestoreService = std::make_unique<FirestoreService>(platform.database(), *m_logger);
    m_storageService = std::make_unique<StorageService>(platform.storage());
    m_functionsService = std::make_unique<FunctionsService>(platform.functions());
    m_userDefaultsService = std::make_unique<UserDefaultsService>(platform.settingsStores());
    m_remoteConfigService = std::make_unique<RemoteConfigService>(platform.remoteConfig(), m_bundle);
    const DeviceInfo &device = platform.deviceInfo();
    m_deviceService = std::make_unique<DeviceService>(device, platform.lifecycle());
    TikTokOpenSdk &tikTok = platform.tikTok();
    m_tikTokService = std::make_unique<TikTokService>(std::make_unique<TikTokShareRequest>(tikTok));
    tikTok.registerAppId(tikTokAppId);
    // The kit's API object below may be made only once the kit is initialised.
    platform.initializeSnapKit();
    m_snapService = std::make_unique<SnapService>(std::make_unique<SnapchatApi>());
    m_instagramService = std::make_unique<InstagramService>(facebookAppId(m_bundle));
    // The hub holds references to every service above; because it is declared after them, it is
    // destroyed before them and never outlives what it refers to.
    m_brivelManager = std::make_unique<BrivelManager>(BrivelManager::Services{
        .authentication = *m_authenticationService,
        .firestore = *m_firestoreService,
        .storage = *m_storageService,
        .functions = *m_functionsService,
        .userDefaults = *m_userDefaultsService,
        .remoteConfig = *m_remoteConfigService,
        .device = *m_deviceService,
        .tikTok = *m_tikTokService,
        .snap = *m_snapService,
        .instagram = *m_instagramService,
        .logger = *m_logger,
    });
    m_brivelManager->setBundle(m_bundle);
    // One platform request per statement: the order of start-up is the order of these lines.
    SettingsStore &standardSettings = platform.settingsStores().standard();
    NotificationCenter &center = platform.notificationCenter();
    Messaging &messaging = platform.messaging();
    m_notificationManager = std::make_unique<NotificationManager>(*m_deviceService, *m_logger, standardSettings,
                                                                  center, messaging);
    AttributionClient &attribution = platform.attribution();
    TrackingAuthorization &tracking = platform.tracking();
    m_adjustManager = std::make_unique<AdjustManager>(*m_authenticationService, attribution, tracking);
    m_analyticsManager = std::make_unique<AnalyticsManager>(platform.analytics());
    m_linkOpener = std::make_unique<LinkOpener>(platform.urlOpener(), *m_authenticationService);
    NavigationBarTheme::applyAppearance();
    TabBarTheme::applyAppearance();

    // The system's prompts are alerts of the window, above every screen.
    m_alerts = std::make_unique<AlertQueue>();
    connect(&center, &NotificationCenter::authorizationPromptVisibleChanged, this, &BrivelApp::showNotificationPrompt);
    connect(&tracking, &TrackingAuthorization::promptRequested, this, &BrivelApp::showTrackingPrompt);
    // Button 1 is Allow, the second button of both prompts. Clearing the id first lets the next
    // request show a new prompt. Answers to other alerts, such as errors, match neither id and are
    // ignored.
    connect(m_alerts.get(), &AlertQueue::answered, this, [this](int id, int buttonIndex) {
        if (id == m_notificationPromptId) {
            m_notificationPromptId = 0;
            m_platform.notificationCenter().answerAuthorizationPrompt(buttonIndex == 1);
        } else if (id == m_trackingPromptId) {
            m_trackingPromptId = 0;
            m_platform.tracking().answer(buttonIndex == 1);
        }
    });
}

BrivelApp::~BrivelApp() = default;

void BrivelApp::launch(const std::optional<QVariantMap> &launchOptions)
{
    // A second launch keeps the first delegate and does not tell the kit again.
    if (m_appDelegate)
        return;
    // The delegate is made here rather than in the constructor, so the cloud is already configured
    // when it exists.
    m_appDelegate = std::make_unique<AppDelegate>(m_platform.messaging(), m_platform.tikTok(), m_platform.pushRegistration());
    m_appDelegate->didFinishLaunching(launchOptions);
}

void BrivelApp::sceneAppeared()
{
    // Repeated appearances of the root view start nothing a second time.
    if (m_sceneStarted)
        return;
    m_sceneStarted = true;

    // The task is not awaited: it runs on its own while the scene's setup goes on.
    prepareUser(m_brivelManager.get());
    m_adjustManager->start();

    // Changes after the scene appeared; the id present now is not reported, nor a repeat.
    AnalyticsClient &analytics = m_platform.analytics();
    m_reportedUserId = m_authenticationService->userId();
    connect(m_authenticationService.get(), &AuthenticationService::userIdAssigned, this, [this, &analytics] {
        const std::optional<QString> userId = m_authenticationService->userId();
        // The ids compare as optionals, so a change to or from no user id is reported as well,
        // with nullopt passed on as it is.
        if (userId == m_reportedUserId)
            return;
        m_reportedUserId = userId;
        analytics.setUserId(userId);
    });

    QPointer<BrivelManager> hub = m_brivelManager.get();
    // The subscription is kept in m_sceneSubscriptions. An absent token is ignored, and a present
    // one is handed to the hub without waiting.
    m_sceneSubscriptions.insert(m_notificationManager->fcmTokenPublisher().sink([hub](const std::optional<QString> &token) {
        if (token)
            addUserPushToken(hub, *token);
    }));

    // The alert channel's current value first, then every assignment.
    if (const auto &current = m_logger->alertError())
        m_alerts->showError(current->localizedDescription);
    connect(m_logger.get(), &Logger::alertErrorAssigned, m_alerts.get(), &AlertQueue::showError);
}

void BrivelApp::registerQmlSingletons()
{
    // Hands over raw pointers to objects the app owns; they live as long as the app does.
    registerCoreSingletons({m_brivelManager.get(), m_notificationManager.get(), m_adjustManager.get(),
                            m_analyticsManager.get(), m_linkOpener.get()});
}

SettingsStore *BrivelApp::standardSettings() const
{
    // QML gets pointers to platform objects, which stay valid because the platform outlives the
    // app.
    return &m_platform.settingsStores().standard();
}

NotificationCenter *BrivelApp::notificationCenter() const
{
    return &m_platform.notificationCenter();
}

StoreReview *BrivelApp::storeReview() const
{
    return &m_platform.storeReview();
}

QString BrivelApp::appName() const
{
    return bundleName(m_bundle);
}

void BrivelApp::showNotificationPrompt()
{
    // This runs on every visibility change; a hidden prompt, or one whose alert is already queued,
    // adds nothing.
    if (!m_platform.notificationCenter().authorizationPromptVisible() || m_notificationPromptId != 0)
        return;
    // Cancel comes first and Allow second, which matches the buttonIndex == 1 test in the answer
    // handler.
    m_notificationPromptId = m_alerts->enqueue(
        AlertQueue::Style::Alert, tr("\u201C%1\u201D Would Like to Send You Notifications").arg(bundleName(m_bundle)),
        tr("Notifications may include alerts, sounds and icon badges. These can be configured in Settings."),
        {{tr("Don\u2019t Allow"), AlertQueue::Role::Cancel}, {tr("Allow"), AlertQueue::Role::Default}});
}

void BrivelApp::showTrackingPrompt()
{
    // Only one tracking alert exists at a time: further requests made while it waits are dropped
    // until it is answered.
    if (m_trackingPromptId != 0)
        return;
    m_trackingPromptId = m_alerts->enqueue(
        AlertQueue::Style::Alert,
        tr("Allow \u201C%1\u201D to track your activity across other companies\u2019 apps and websites?").arg(bundleName(m_bundle)),
        tr("Your data will be used to measure where the app was found and to improve its campaigns."),
        {{tr("Ask App Not to Track"), AlertQueue::Role::Cancel}, {tr("Allow"), AlertQueue::Role::Default}});
}
