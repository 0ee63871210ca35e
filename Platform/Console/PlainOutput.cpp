/*
 * Writes one UTF-8 line to standard output and flushes it at once.
 */
#include "Platform/Console/PlainOutput.h"

#include <cstdio>

void printLine(const QString &text)
{
    const QByteArray line = (text + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}
