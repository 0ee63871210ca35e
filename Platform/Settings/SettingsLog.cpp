/*
 * Defines the settings logging category declared in the header.
 */
#include "Platform/Settings/SettingsLog.h"

Q_LOGGING_CATEGORY(lcSettings, "brivel.settings")
