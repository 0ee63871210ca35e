/*
 * Defines the photos logging category that the header declares for other files.
 */
#include "Platform/Photos/PhotosLog.h"

Q_LOGGING_CATEGORY(lcPhotos, "brivel.photos")
