#include "Platform/Telemetry/CrashReporter.h"

#include "Platform/Files/OwnFile.h"
#include "Platform/Telemetry/FatalSignalHandler.h"

#include <QDebug>
#include <QJsonArray>
#include <QStandardPaths>

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A record is some 20 KB (up to 128 frames): room for dozens of crashes.
constexpr qint64 maximumPendingBytes = 1 << 20;

} // namespace

JsonLinesCrashReporter::JsonLinesCrashReporter(QString filePath)
    : m_sink(std::move(filePath))
{}

QString JsonLinesCrashReporter::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/telemetry/crash-reports.jsonl"_s;
}

void JsonLinesCrashReporter::recordError(const QString &domain, int code, const QString &description)
{
    m_sink.append({{u"kind"_s, u"nonFatal"_s}, {u"domain"_s, domain}, {u"code"_s, code}, {u"description"_s, description}});
}

QString JsonLinesCrashReporter::pendingFilePath() const
{
    return m_sink.filePath() + u".pending"_s;
}

JsonLinesCrashReporter::~JsonLinesCrashReporter()
{
    if (m_pendingFd >= 0)
        ::close(m_pendingFd);
}

bool JsonLinesCrashReporter::start()
{
    // Every running copy of the app holds the pending file shared, from its start to its end. A
    // start that gets it alone sends what it holds and then empties it in place; one that does
    // not leaves it for a later start. Emptied, never removed: whoever still appends to it (a
    // copy started meanwhile) appends to the file the next start reads.
    const OwnFile pending(pendingFilePath(), maximumPendingBytes);
    int fd = pending.openForAppend();
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const QString refusal = pending.refusal(); // what no crash leaves: more than the limit
        const std::optional<QByteArray> text = refusal.isEmpty() ? OwnFile::readAll(fd, maximumPendingBytes) : std::nullopt;
        if (text) {
            const std::vector<FatalSignalHandler::Record> records = FatalSignalHandler::parse(*text);
            bool sent = true;
            for (const FatalSignalHandler::Record &record : records) {
                QJsonObject line{{u"kind"_s, u"fatal"_s}, {u"signal"_s, record.signalName}, {u"signalNumber"_s, record.signal}, {u"backtrace"_s, QJsonArray::fromStringList(record.backtrace)}};
                if (record.time.isValid())
                    line.insert(u"crashedAt"_s, record.time.toString(Qt::ISODateWithMs));
                sent = m_sink.append(std::move(line)) && sent;
            }
            m_crashedBefore = !records.empty();
            if (sent && ::ftruncate(fd, 0) != 0)
                qWarning().noquote() << "The crashes sent stay in" << pendingFilePath() << "-" << qt_error_string(errno);
        } else {
            // Kept aside unread, and a new file in its place.
            ::close(fd);
            pending.setAside(refusal.isEmpty() ? u"it cannot be read"_s : refusal);
            fd = pending.openForAppend();
        }
    }
    if (fd >= 0)
        ::flock(fd, LOCK_SH | LOCK_NB); // a wait only while another copy starts: go on without
    if (m_pendingFd >= 0)
        ::close(m_pendingFd);
    m_pendingFd = fd;
    return FatalSignalHandler::install(pendingFilePath());
}
