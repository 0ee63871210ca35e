/*
 * Defines the orbanix logging category that the header declares.
 */
#include "Orbanix/OrbanixLog.h"

Q_LOGGING_CATEGORY(lcOrbanix, "orbanix")
