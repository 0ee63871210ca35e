/*
 * Defines the logging category that the image pipeline writes its warnings to.
 */
#include "Platform/Images/ImagesLog.h"

Q_LOGGING_CATEGORY(lcImages, "brivel.images")
