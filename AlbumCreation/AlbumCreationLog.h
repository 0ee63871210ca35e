#pragma once

#include <QLoggingCategory>

/// The album-creation screens' logging category ("brivel.albumcreation").
Q_DECLARE_LOGGING_CATEGORY(lcAlbumCreation)
