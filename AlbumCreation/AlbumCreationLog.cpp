/*
 * Defines the logging category the album-creation code writes its warnings under.
 */
#include "AlbumCreation/AlbumCreationLog.h"

Q_LOGGING_CATEGORY(lcAlbumCreation, "brivel.albumcreation")
