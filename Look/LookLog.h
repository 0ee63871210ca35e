#pragma once

#include <QLoggingCategory>

/// The shared look's console category ("brivel.look"): fonts and app images.
Q_DECLARE_LOGGING_CATEGORY(lcLook)
