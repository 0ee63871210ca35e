#pragma once

#include <QLoggingCategory>

/// The presentation kit's console category ("brivel.ui").
Q_DECLARE_LOGGING_CATEGORY(lcUi)
