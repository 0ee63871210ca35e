/*
 * Defines the logging categories declared in the header, one per local cloud service, under their
 * names.
 */
#include "Platform/Cloud/CloudLog.h"

Q_LOGGING_CATEGORY(lcCloudAuth, "brivel.cloud.auth")
Q_LOGGING_CATEGORY(lcBackend, "brivel.cloud.backend")
Q_LOGGING_CATEGORY(lcDatabase, "brivel.cloud.database")
Q_LOGGING_CATEGORY(lcCloudFunctions, "brivel.cloud.functions")
Q_LOGGING_CATEGORY(lcRemoteConfig, "brivel.cloud.remoteconfig")
