#pragma once

#include <QLoggingCategory>

/// The UI probe's console category ("brivel.app.probe").
Q_DECLARE_LOGGING_CATEGORY(lcProbe)
