/*
 * Builds the services and the hub over a local cloud in a given folder. Members are initialized in
 * declaration order, so the cloud is constructed and then started before any service takes its
 * handles, and the hub comes last. Only `cloud` and `remoteConfig` take constructor arguments; the
 * constructor body then links remoteConfig's fetchEnded signal to `configFetched`, which a test
 * can poll.
 */
#pragma once

// The app's core (services and hub) over a real local cloud in a folder, for end-to-end tests.

#include "Core/Hub/BrivelManager.h"
#include "Core/Services/AuthenticationService.h"
#include "Core/Services/DeviceService.h"
#include "Core/Services/FirestoreService.h"
#include "Core/Services/FunctionsService.h"
#include "Core/Services/InstagramService.h"
#include "Core/Services/RemoteConfigService.h"
#include "Core/Services/SnapService.h"
#include "Core/Services/StorageService.h"
#include "Core/Services/TikTokService.h"
#include "Core/Services/UserDefaultsService.h"
#include "Orbanix/Logger.h"
#include "Platform/Cloud/Backend/LocalCloud.h"
#include "Platform/Device/ApplicationLifecycle.h"
#include "tests/Support/FakeSettingsStores.h"
#include "Platform/Share/SnapchatApi.h"
#include "Platform/Share/TikTokShareRequest.h"
#include "tests/Support/RecordingTelemetry.h"

struct LocalCoreGraph
{
    /// `push` (may be null) receives the back end's pushes; `bundle` picks the flavour.
    LocalCoreGraph(const QString &folder, Cloud::BackendOptions options, const Bundle &bundle,
                   Cloud::PushSender *push = nullptr)
        : cloud(folder, std::move(options), {}, push)
        , remoteConfig(cloud.remoteConfig(), bundle)
    {
        // The lambda captures `this`; remoteConfig is a member, so the connection goes with the
        // graph. The flag is never reset, so it only tells that some fetch has ended.
        QObject::connect(&remoteConfig, &RemoteConfigService::fetchEnded, [this] { configFetched = true; });
    }

    bool configFetched = false;
    // `logger` takes `reporter` by its initializer, so the reporter must stay declared before it.
    RecordingCrashReporter reporter;
    Logger logger{reporter};
    Cloud::LocalCloud cloud;
    // The back end starts before any service is made, as at the app's start-up.
    bool cloudStarted = (cloud.start(), true);
    AuthenticationService auth{cloud.auth()};
    FirestoreService firestore{cloud.appDatabase(), logger};
    StorageService storage{cloud.storage()};
    FunctionsService functions{cloud.functions()};
    FakeSettingsStores stores;
    UserDefaultsService defaults{stores};
    RemoteConfigService remoteConfig;
    ApplicationLifecycle lifecycle;
    DeviceService device{DeviceInfo{QStringLiteral("Desktop"), QStringLiteral("host"), QStringLiteral("Linux"),
                                    QStringLiteral("12")},
                         lifecycle};
    TikTokService tikTok{std::make_unique<TikTokShareRequest>()};
    SnapService snap{std::make_unique<SnapchatApi>()};
    InstagramService instagram;
    // Declared last, so every service it refers to exists when it is built, and, members being
    // destroyed in reverse order, outlives it.
    BrivelManager hub{{.authentication = auth,
                       .firestore = firestore,
                       .storage = storage,
                       .functions = functions,
                       .userDefaults = defaults,
                       .remoteConfig = remoteConfig,
                       .device = device,
                       .tikTok = tikTok,
                       .snap = snap,
                       .instagram = instagram,
                       .logger = logger}};
};
