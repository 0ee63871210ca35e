#pragma once

#include <QLoggingCategory>

/// The app's own files' console category ("brivel.files").
Q_DECLARE_LOGGING_CATEGORY(lcFiles)
