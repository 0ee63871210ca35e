#pragma once

#include <QLoggingCategory>

/// The results screens' console category ("brivel.results").
Q_DECLARE_LOGGING_CATEGORY(lcAlbumDetails)
