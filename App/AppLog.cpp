/*
 * Defines the UI probe's logging category that the header declares.
 */
#include "App/AppLog.h"

Q_LOGGING_CATEGORY(lcProbe, "brivel.app.probe")
