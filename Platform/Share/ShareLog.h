#pragma once

#include <QLoggingCategory>

/// The share stand-ins' console category ("brivel.share"). Lines name schemes and outcomes,
/// never a whole address or an identifier.
Q_DECLARE_LOGGING_CATEGORY(lcShare)
