#include "Platform/Settings/IniSettings.h"

#include "Platform/Settings/SettingsLog.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// QLockFile's few lines: the process, the host and the application.
constexpr qint64 maximumLockBytes = 4096;

} // namespace

IniSettings::IniSettings(QString filePath, qint64 maximumBytes)
    : m_filePath(std::move(filePath))
    , m_maximumBytes(maximumBytes)
{
    // QSettings reads the file as it is made: a FIFO there would hold the thread for good.
    if (const QString why = pathRefusal(); !why.isEmpty()) {
        qCWarning(lcSettings).noquote() << "Settings not kept in" << m_filePath << "-" << why;
        return;
    }
    m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
}

IniSettings::~IniSettings() = default;

QString IniSettings::refusal(const QString &path, qint64 maximumBytes)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0)
        return errno == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(info.st_mode) && ::stat(native.constData(), &info) != 0)
        return errno == ENOENT ? u"it is a link to nothing"_s : QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISREG(info.st_mode)) {
        // QSettings reads the whole file at once.
        if (info.st_size > maximumBytes)
            return u"it holds %1 bytes, more than the %2 it may"_s.arg(qint64(info.st_size)).arg(maximumBytes);
        if (info.st_uid != ::geteuid())
            return u"it belongs to another user"_s;
        return {};
    }
    if (S_ISDIR(info.st_mode))
        return u"it is a folder"_s;
    if (S_ISFIFO(info.st_mode))
        return u"it is a FIFO"_s;
    if (S_ISSOCK(info.st_mode))
        return u"it is a socket"_s;
    return u"it is not a regular file"_s;
}

QString IniSettings::pathRefusal() const
{
    // QSettings also opens "<file>.lock" while it writes.
    const QString why = refusal(m_filePath, m_maximumBytes);
    return why.isEmpty() ? refusal(m_filePath + u".lock"_s, maximumLockBytes) : why;
}

QVariant IniSettings::value(const QString &key, const QVariant &fallback) const
{
    return m_settings ? m_settings->value(key, fallback) : fallback;
}

bool IniSettings::contains(const QString &key) const
{
    return m_settings && m_settings->contains(key);
}

bool IniSettings::setValue(const QString &key, const QVariant &value)
{
    return write(key, &value);
}

bool IniSettings::remove(const QString &key)
{
    return write(key, nullptr);
}

bool IniSettings::isWritable() const
{
    return m_settings && m_settings->isWritable();
}

bool IniSettings::write(const QString &key, const QVariant *value)
{
    if (!m_settings) {
        qCWarning(lcSettings).noquote() << "Setting not kept: the file" << m_filePath << "was refused";
        return false;
    }
    if (const QString why = pathRefusal(); !why.isEmpty()) {
        qCWarning(lcSettings).noquote() << "Setting not kept in" << m_filePath << "-" << why;
        return false;
    }
    if (value)
        m_settings->setValue(key, *value);
    else
        m_settings->remove(key);
    m_settings->sync();
    // QSettings keeps the first error it met: after a format error of the file as it was read,
    // whether this write went through shows only in the file, which a kept write left readable
    // without an error (and a failed one left as it was).
    const bool formatError = m_settings->status() == QSettings::FormatError;
    if (m_settings->status() == QSettings::NoError) {
        keepOwnerOnly();
        return true;
    }
    // QSettings would go on answering the unwritten value and keep its failed status: start again
    // from what the file holds (checked again, as it may have changed meanwhile).
    m_settings.reset();
    if (pathRefusal().isEmpty())
        m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
    if (formatError && m_settings) {
        (void)m_settings->allKeys(); // sections are parsed on first use: all of them, for the status
        if (m_settings->status() == QSettings::NoError) {
            keepOwnerOnly();
            return true;
        }
    }
    qCWarning(lcSettings).noquote() << "Setting not kept: the file" << m_filePath << "cannot be written";
    return false;
}

void IniSettings::keepOwnerOnly() const
{
    // QSettings makes a new file readable by all; a link's target is left as it is.
    const QByteArray native = QFile::encodeName(m_filePath);
    struct stat info = {};
    if (::lstat(native.constData(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0)
        ::chmod(native.constData(), info.st_mode & 0700);
}
