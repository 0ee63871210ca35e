/*
 * Defines the lcUi category that the header declares.
 */
#include "Platform/UI/UiLog.h"

Q_LOGGING_CATEGORY(lcUi, "brivel.ui")
