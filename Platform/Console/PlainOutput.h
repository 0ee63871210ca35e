#pragma once

#include <QString>

/// Writes `text` and a line feed to standard output as UTF-8 and flushes: a plain print, not a
/// log entry (no category, no level).
void printLine(const QString &text);
