#pragma once

#include <QLoggingCategory>

/// The list models' console category ("brivel.lists").
Q_DECLARE_LOGGING_CATEGORY(lcLists)
