/*
 * Stores encoded bytes as one file per key in a folder, named by the hex SHA-256 of the key plus
 * ".image". A read refreshes the file's modification time, and every successful write then trims
 * by that time, keeping the newest, so the time serves as the recency order. Clearing and trimming
 * share one process-wide mutex; reads, writes and removals take no lock.
 */
#include "Platform/Images/ImageDiskCache.h"

#include "Platform/Images/ImagesLog.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

const QString suffix = u".image"_s;

/// Trims of one process never interleave, so two of them never count the same files twice.
std::mutex &trimMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

ImageDiskCache::ImageDiskCache(QString folder, qint64 maximumBytes)
    : m_folder(std::move(folder))
    , m_maximumBytes(maximumBytes)
{
}

QString ImageDiskCache::filePath(const QString &key) const
{
    // This is 64 hex characters whatever the key, so the file name never holds a separator or
    // "..".
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(m_folder).filePath(QString::fromLatin1(hash) + suffix);
}

std::optional<QByteArray> ImageDiskCache::read(const QString &key) const
{
    QFile file(filePath(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The modification time orders the files for trimming: a read makes the file the newest.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    QByteArray bytes = file.readAll();
    // An empty file counts as absent; write never stores empty bytes.
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

void ImageDiskCache::write(const QString &key, const QByteArray &bytes) const
{
    // Bytes larger than the whole bound would be removed by the very next trim, so they are not
    // written.
    if (bytes.isEmpty() || bytes.size() > m_maximumBytes)
        return;
    if (!QDir().mkpath(m_folder)) {
        qCWarning(lcImages) << "the image cache folder cannot be created";
        return;
    }
    QSaveFile file(filePath(key));
    // QSaveFile writes to a temporary file and renames it only on commit, so an existing file for
    // the key stays whole until the new one replaces it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcImages) << "an image cannot be kept in the cache:" << file.errorString();
        return;
    }
    trim();
}

void ImageDiskCache::remove(const QString &key) const
{
    QFile::remove(filePath(key));
}

void ImageDiskCache::clear() const
{
    const std::lock_guard lock(trimMutex());
    const QDir dir(m_folder);
    for (const QString &name : dir.entryList({u'*' + suffix}, QDir::Files))
        QFile::remove(dir.filePath(name));
}

qint64 ImageDiskCache::totalBytes() const
{
    qint64 total = 0;
    for (const QFileInfo &info : QDir(m_folder).entryInfoList({u'*' + suffix}, QDir::Files))
        total += info.size();
    return total;
}

void ImageDiskCache::trim() const
{
    const std::lock_guard lock(trimMutex());
    // Newest first: keep files while they fit, remove the rest.
    const QFileInfoList files = QDir(m_folder).entryInfoList({u'*' + suffix}, QDir::Files, QDir::Time);
    qint64 kept = 0;
    for (const QFileInfo &info : files) {
        // Sizes add up from the newest file. With a bound of 10 and files of 4, 5 and 3 bytes, the
        // totals 4, 9 and 12 remove only the third. Removed sizes stay in the total, so once it
        // passes the bound every older file goes too.
        kept += info.size();
        if (kept > m_maximumBytes)
            QFile::remove(info.filePath());
    }
}
