/*
 * Defines the rate-the-app flow's logging category, which the header declares for the other files.
 */
#include "Kudomat/KudomatLog.h"

Q_LOGGING_CATEGORY(lcKudomat, "brivel.kudomat")
