#pragma once

#include <QLoggingCategory>

/// The photo decoder's console category ("brivel.photos").
Q_DECLARE_LOGGING_CATEGORY(lcPhotos)
