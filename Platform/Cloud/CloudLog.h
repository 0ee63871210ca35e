#pragma once

#include <QLoggingCategory>

/// The local cloud's authentication ("brivel.cloud.auth").
Q_DECLARE_LOGGING_CATEGORY(lcCloudAuth)

/// The local back end and its catalogue ("brivel.cloud.backend").
Q_DECLARE_LOGGING_CATEGORY(lcBackend)

/// The local database ("brivel.cloud.database").
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

/// The local callable functions ("brivel.cloud.functions").
Q_DECLARE_LOGGING_CATEGORY(lcCloudFunctions)

/// The local remote configuration ("brivel.cloud.remoteconfig").
Q_DECLARE_LOGGING_CATEGORY(lcRemoteConfig)
