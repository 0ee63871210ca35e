#pragma once

#include <QLoggingCategory>

/// The rate-the-app flow's logging category ("brivel.kudomat").
Q_DECLARE_LOGGING_CATEGORY(lcKudomat)
