#pragma once

#include "Platform/Cloud/Auth/LocalAuthClient.h"
#include "Platform/Cloud/Backend/LocalBackend.h"
#include "Platform/Cloud/Database/LocalDatabase.h"
#include "Platform/Cloud/Functions/LocalFunctionsClient.h"
#include "Platform/Cloud/RemoteConfig/LocalRemoteConfigClient.h"
#include "Platform/Cloud/Storage/LocalStorageClient.h"

#include <memory>

namespace Cloud {

/// The whole embedded cloud of one install, under one folder: the database, authentication,
/// storage, callable functions and remote configuration the app's services use, and the back end
/// that serves them. Built once at start-up on the GUI thread, before the services. The app's
/// services take appDatabase(); the back end writes through database().
///
/// Folder layout: "database.sqlite" (the database), "auth/", "storage/", "remote-config/" (the
/// client's values) and "backend/" (the configuration template "remote_config_template.json"
/// and the operator's settings "backend_settings.json", see BackendOptions::withSettingsFile).
class LocalCloud
{
public:
    /// @param backend the back end's options; the settings file in the folder overrides them.
    /// When they carry no configuration seed, the template is seeded from the defaults file
    /// `remoteConfigDefaultsFile` (a JSON object; may be empty).
    /// @param push where the back end's pushes go; null drops them; must outlive the cloud.
    /// @throws ServiceError when the database cannot be opened.
    LocalCloud(const QString &folder, BackendOptions backend, const QString &remoteConfigDefaultsFile = {},
               PushSender *push = nullptr);
    ~LocalCloud();
    LocalCloud(const LocalCloud &) = delete;
    LocalCloud &operator=(const LocalCloud &) = delete;

    /// QStandardPaths::AppDataLocation + "/cloud".
    [[nodiscard]] static QString defaultFolder() { return LocalDatabase::defaultDirectory(); }

    /// Starts the back end (seeding and resumed jobs run in the background).
    void start() { m_backend->start(); }

    /// The database as the back end and an operator use it: no access rule applies.
    [[nodiscard]] LocalDatabase &database() { return *m_database; }
    /// The same database as the app reaches it: its writes and reads follow the hosted database's
    /// rules for clients (AccessRules), checked against the user signed in with auth().
    [[nodiscard]] Database &appDatabase() { return *m_appDatabase; }
    [[nodiscard]] LocalAuthClient &auth() { return *m_auth; }
    [[nodiscard]] LocalStorageClient &storage() { return *m_storage; }
    [[nodiscard]] LocalFunctionsClient &functions() { return *m_functions; }
    [[nodiscard]] LocalRemoteConfigClient &remoteConfig() { return *m_remoteConfig; }
    [[nodiscard]] LocalBackend &backend() { return *m_backend; }

private:
    std::unique_ptr<LocalDatabase> m_database;
    std::unique_ptr<Database> m_appDatabase;
    std::unique_ptr<LocalAuthClient> m_auth;
    std::unique_ptr<LocalStorageClient> m_storage;
    std::unique_ptr<LocalFunctionsClient> m_functions;
    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<LocalRemoteConfigClient> m_remoteConfig;
};

} // namespace Cloud
