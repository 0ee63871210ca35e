#include "Platform/Settings/IniSettings.h"

#include "Platform/Settings/SettingsLog.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

IniSettings::IniSettings(QString filePath)
    : m_filePath(std::move(filePath))
{
    // QSettings reads the file as it is made: a FIFO there would hold the thread for good.
    if (const QString why = pathRefusal(); !why.isEmpty()) {
        qCWarning(lcSettings).noquote() << "Settings not kept in" << m_filePath << "-" << why;
        return;
    }
    m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
}

IniSettings::~IniSettings() = default;

QString IniSettings::refusal(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0)
        return errno == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(info.st_mode) && ::stat(native.constData(), &info) != 0)
        return errno == ENOENT ? u"it is a link to nothing"_s : QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISREG(info.st_mode))
        return {};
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
    const QString why = refusal(m_filePath);
    return why.isEmpty() ? refusal(m_filePath + u".lock"_s) : why;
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
    if (m_settings->status() == QSettings::NoError)
        return true;
    qCWarning(lcSettings).noquote() << "Setting not kept: the file" << m_filePath << "cannot be written";
    // QSettings would go on answering the unwritten value and keep its failed status: start again
    // from what the file holds (checked again, as it may have changed meanwhile).
    m_settings.reset();
    if (pathRefusal().isEmpty())
        m_settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
    return false;
}
