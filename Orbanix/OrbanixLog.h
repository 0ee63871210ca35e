#pragma once

#include <QLoggingCategory>

/// The logger's console category ("orbanix"): every failure it is given, at critical level.
Q_DECLARE_LOGGING_CATEGORY(lcOrbanix)
