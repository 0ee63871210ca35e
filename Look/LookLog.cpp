/*
 * Defines the look's logging category, declared in LookLog.h.
 */
#include "Look/LookLog.h"

Q_LOGGING_CATEGORY(lcLook, "brivel.look")
