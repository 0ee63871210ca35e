#include "Platform/Telemetry/JsonLinesSink.h"

#include "Platform/Files/OwnFile.h"

#include <QDateTime>
#include <QJsonDocument>

#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

JsonLinesSink::JsonLinesSink(QString filePath)
    : m_filePath(std::move(filePath))
{}

bool JsonLinesSink::append(QJsonObject record)
{
    record.insert(u"time"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    const QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
    QMutexLocker lock(&m_mutex);
    const int fd = OwnFile(m_filePath).openForAppend();
    if (fd < 0)
        return false;
    // One write a line: another copy of the app appending to the same file never splits it.
    ssize_t written = -1;
    do {
        written = ::write(fd, line.constData(), size_t(line.size()));
    } while (written < 0 && errno == EINTR);
    ::close(fd);
    return written == line.size();
}
