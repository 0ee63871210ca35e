/*
 * Defines the logging category that FilesLog.h declares for file messages.
 */
#include "Platform/Files/FilesLog.h"

Q_LOGGING_CATEGORY(lcFiles, "brivel.files")
