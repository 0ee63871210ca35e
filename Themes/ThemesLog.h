#pragma once

#include <QLoggingCategory>

/// The Home tab's console category ("brivel.themes.home").
Q_DECLARE_LOGGING_CATEGORY(lcHome)

/// The generation screen's console category ("brivel.themes.generation").
Q_DECLARE_LOGGING_CATEGORY(lcGeneration)
