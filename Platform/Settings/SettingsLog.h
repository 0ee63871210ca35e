#pragma once

#include <QLoggingCategory>

/// The settings files' console category ("brivel.settings").
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
