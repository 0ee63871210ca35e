#pragma once

#include <QLoggingCategory>

/// The image pipeline's console category ("brivel.images"). Lines never carry an address:
/// addresses may hold access tokens.
Q_DECLARE_LOGGING_CATEGORY(lcImages)
