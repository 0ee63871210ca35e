/*
 * Builds the embedded cloud's parts under one folder in dependency order and tears them down in
 * reverse. The auth client is made before every client that checks the signed-in user. The back
 * end receives the database, storage and functions it serves, and the remote-config client is
 * built on top of the back end.
 */
#include "Platform/Cloud/Backend/LocalCloud.h"

#include "Platform/Cloud/Backend/AccessRules.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace Cloud {

LocalCloud::LocalCloud(const QString &folder, BackendOptions backend, const QString &remoteConfigDefaultsFile,
                       PushSender *push)
{
    const QDir root(folder);
    const QString backendFolder = root.filePath(u"backend"_s);
    // The settings file in "backend/" is merged into the passed options first, so the seed check
    // below sees the merged options.
    backend = BackendOptions::withSettingsFile(std::move(backend), QDir(backendFolder).filePath(u"backend_settings.json"_s));
    // A defaults file is read only when no seed came in. If it cannot be opened, the seed stays
    // empty; JSON that does not parse yields an empty object.
    if (backend.remoteConfigSeed.isEmpty() && !remoteConfigDefaultsFile.isEmpty()) {
        QFile defaults(remoteConfigDefaultsFile);
        if (defaults.open(QIODevice::ReadOnly))
            backend.remoteConfigSeed = QJsonDocument::fromJson(defaults.readAll()).object();
    }
    m_database = std::make_unique<LocalDatabase>(folder);
    m_auth = std::make_unique<LocalAuthClient>(root.filePath(u"auth"_s));
    // This handle shares the same database, but each write, read and query goes through the
    // AccessRules checks against the user signed in on m_auth.
    m_appDatabase = m_database->clientHandle(m_auth.get(), &AccessRules::clientWriteProblem,
                                             &AccessRules::clientReadProblem, &AccessRules::clientQueryProblem);
    m_storage = std::make_unique<LocalStorageClient>(root.filePath(u"storage"_s), m_auth.get());
    m_functions = std::make_unique<LocalFunctionsClient>(m_auth.get());
    m_backend = std::make_unique<LocalBackend>(*m_database, *m_storage, *m_functions, backendFolder, std::move(backend), push);
    m_remoteConfig = std::make_unique<LocalRemoteConfigClient>(root.filePath(u"remote-config"_s), *m_backend);
}

LocalCloud::~LocalCloud()
{
    // The clients go before the back end that serves them, the back end before the database.
    m_remoteConfig.reset();
    m_backend.reset();
    m_functions.reset();
    m_storage.reset();
    m_appDatabase.reset();
    m_auth.reset();
    m_database.reset();
}

} // namespace Cloud
