#include "Platform/Share/ShareLog.h"

Q_LOGGING_CATEGORY(lcShare, "brivel.share")
