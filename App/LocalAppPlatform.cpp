/*
 * Builds the machine-local platform. The constructor makes the cheap services at once in Parts,
 * each under a subfolder of the data folder, makes the folder owner-only, and narrows what lies
 * below it on a worker. The cloud exists only after configureCloud, which picks the portrait
 * subject and remote-config defaults from the bundle's flavour and hands the cloud the push
 * delivery made in the constructor. Every cloud accessor goes through cloud() and throws until
 * then. The destructor drops the cloud before it waits for the permission worker.
 */
#include "App/LocalAppPlatform.h"

#include "Core/Flavour/Flavour.h"
#include "Platform/AppCheck/AppCheck.h"
#include "Platform/Cloud/Backend/LocalCloud.h"
#include "Platform/Device/ApplicationLifecycle.h"
#include "Platform/Device/DeviceInfo.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Files/OwnFolder.h"
#include "Platform/Notifications/LocalPushDelivery.h"
#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/NotificationCenter.h"
#include "Platform/Notifications/NotificationSettingsOpener.h"
#include "Platform/Notifications/PushRegistration.h"
#include "Platform/Settings/SettingsStores.h"
#include "Platform/Share/DesktopUrlOpener.h"
#include "Platform/Share/SnapchatApi.h"
#include "Platform/Share/TikTokOpenSdk.h"
#include "Platform/Store/StoreReview.h"
#include "Platform/Telemetry/AnalyticsClient.h"
#include "Platform/Telemetry/AttributionClient.h"
#include "Platform/Telemetry/CrashReporter.h"
#include "Platform/Telemetry/TrackingAuthorization.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>

using namespace Qt::StringLiterals;

// Everything but the cloud: cheap to make, so made at once.
struct LocalAppPlatform::Parts
{
    // Each service gets its own path under the data folder; for example, a data folder "/d" puts
    // crash reports in "/d/telemetry/crashes.jsonl". An empty settingsFolder falls back to
    // SettingsStores::defaultFolder().
    Parts(const QString &data, const QString &settingsFolder)
        : crashReporter(QDir(data).filePath(u"telemetry/crashes.jsonl"_s))
        , settings(settingsFolder.isEmpty() ? SettingsStores::defaultFolder() : settingsFolder)
        , device(DeviceInfo::current())
        , notificationCenter(QDir(data).filePath(u"system/notifications.ini"_s))
        , messaging(QDir(data).filePath(u"system"_s))
        , pushRegistration(QDir(data).filePath(u"system"_s))
        , attribution(QDir(data).filePath(u"telemetry"_s))
        , tracking(QDir(data).filePath(u"system/tracking.ini"_s))
        , analytics(QDir(data).filePath(u"telemetry/analytics.jsonl"_s))
        , storeReview(QDir(data).filePath(u"system/review.ini"_s))
    {
    }

    JsonLinesCrashReporter crashReporter;
    SettingsStores settings;
    DeviceInfo device;
    GuiApplicationLifecycle lifecycle;
    TikTokOpenSdk tikTok;
    NotificationCenter notificationCenter;
    Messaging messaging;
    PushRegistration pushRegistration;
    LocalAttributionClient attribution;
    TrackingAuthorization tracking;
    JsonLinesAnalyticsClient analytics;
    StoreReview storeReview;
    // Declared after notificationCenter and lifecycle, which it is given. Members are made in
    // declaration order, so moving it above them would hand it objects not yet constructed.
    std::shared_ptr<UrlOpener> urlOpener =
        std::make_shared<NotificationSettingsOpener>(notificationCenter, lifecycle, std::make_shared<DesktopUrlOpener>());
};

// Parts reads m_dataFolder, not the moved-from parameter. This only works because m_dataFolder is
// declared before m_parts.
LocalAppPlatform::LocalAppPlatform(Bundle bundle, QString dataFolder, QString settingsFolder)
    : m_bundle(std::move(bundle))
    , m_dataFolder(std::move(dataFolder))
    , m_appCheck(std::make_unique<AppCheck>())
    , m_parts(std::make_unique<Parts>(m_dataFolder, settingsFolder))
{
    // Owner-only: the folder itself at once (nothing below it is reachable by others then), what
    // an earlier version left readable below it on a worker.
    if (OwnFolder::make(m_dataFolder))
        QFile::setPermissions(m_dataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The future is kept so that the destructor can wait for the worker.
    m_restricting = QtConcurrent::run(&OwnFolder::restrict, m_dataFolder);
    // Made after m_parts because it is handed its notification center and messaging. The app
    // counts as in the foreground when it is active or when any of its windows has focus.
    m_pushDelivery = std::make_unique<LocalPushDelivery>(m_parts->notificationCenter, m_parts->messaging, [] {
        return QGuiApplication::applicationState() == Qt::ApplicationActive || QGuiApplication::focusWindow();
    });
}

LocalAppPlatform::~LocalAppPlatform()
{
    // The cloud was handed m_pushDelivery, so it goes first, while that delivery and the parts
    // still exist.
    m_cloud.reset();
    // Blocks until the worker has finished with the data folder, so it cannot run past the
    // platform.
    m_restricting.waitForFinished();
}

QString LocalAppPlatform::defaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

CrashReporter &LocalAppPlatform::crashReporter() { return m_parts->crashReporter; }

void LocalAppPlatform::startCrashReporting()
{
    // A failed start is reported but not fatal: the app runs on without recording fatal crashes.
    if (!m_parts->crashReporter.start())
        std::fprintf(stderr, "Fatal crashes cannot be recorded: %s\n", qPrintable(m_parts->crashReporter.pendingFilePath()));
}

void LocalAppPlatform::installAppCheckProviderFactory(std::unique_ptr<AppCheckProviderFactory> factory)
{
    m_appCheck->setProviderFactory(std::move(factory));
}

void LocalAppPlatform::configureCloud()
{
    // A second call returns early, so the cloud is opened and started only once.
    if (m_cloud)
        return;
    Cloud::BackendOptions options;
    // A bundle with the Brivel prefix gives Pet portraits and
    // ":/RemoteConfig/Brivel-RemoteConfigDefaults.json". Any other bundle gives Person and the
    // Quovix file.
    const bool pets = bundleHasPrefix(m_bundle, Flavour::Brivel);
    options.subject = pets ? Cloud::PortraitSubject::Pet : Cloud::PortraitSubject::Person;
    const QString defaults = u":/RemoteConfig/"_s + (pets ? u"Brivel"_s : u"Quovix"_s) + u"-RemoteConfigDefaults.json"_s;
    m_cloud = std::make_unique<Cloud::LocalCloud>(QDir(m_dataFolder).filePath(u"cloud"_s), std::move(options),
                                                  defaults, m_pushDelivery.get());
    m_cloud->start();
    // Configured after the cloud starts, with the "[DEFAULT]" app and the bundle's identifier, or
    // an empty string when the bundle has none.
    m_appCheck->configure(CloudApp{u"[DEFAULT]"_s, m_bundle.identifier().value_or(QString())});
}

Cloud::LocalCloud &LocalAppPlatform::cloud()
{
    if (!m_cloud)
        throw ServiceError(u"The cloud is used before it was configured."_s);
    return *m_cloud;
}

// Like each cloud accessor below, this throws ServiceError before configureCloud.
Cloud::AuthClient &LocalAppPlatform::auth() { return cloud().auth(); }
// The app writes through the handle that applies the hosted rules; the back end keeps its own.
Cloud::Database &LocalAppPlatform::database() { return cloud().appDatabase(); }
Cloud::StorageClient &LocalAppPlatform::storage() { return cloud().storage(); }
Cloud::FunctionsClient &LocalAppPlatform::functions() { return cloud().functions(); }
Cloud::RemoteConfigClient &LocalAppPlatform::remoteConfig() { return cloud().remoteConfig(); }
SettingsStores &LocalAppPlatform::settingsStores() { return m_parts->settings; }
const DeviceInfo &LocalAppPlatform::deviceInfo() { return m_parts->device; }
ApplicationLifecycle &LocalAppPlatform::lifecycle() { return m_parts->lifecycle; }
TikTokOpenSdk &LocalAppPlatform::tikTok() { return m_parts->tikTok; }
void LocalAppPlatform::initializeSnapKit() { SnapchatApi::initializeKit(); }
NotificationCenter &LocalAppPlatform::notificationCenter() { return m_parts->notificationCenter; }
Messaging &LocalAppPlatform::messaging() { return m_parts->messaging; }
PushRegistration &LocalAppPlatform::pushRegistration() { return m_parts->pushRegistration; }
AttributionClient &LocalAppPlatform::attribution() { return m_parts->attribution; }
TrackingAuthorization &LocalAppPlatform::tracking() { return m_parts->tracking; }
AnalyticsClient &LocalAppPlatform::analytics() { return m_parts->analytics; }
StoreReview &LocalAppPlatform::storeReview() { return m_parts->storeReview; }
std::shared_ptr<UrlOpener> LocalAppPlatform::urlOpener() { return m_parts->urlOpener; }
