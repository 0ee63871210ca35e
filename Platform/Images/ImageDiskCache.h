#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Encoded images kept in a folder by cache key, bounded by bytes: after every write the least
/// recently used files go until the folder fits. Each file is written whole under a name derived
/// from the key (SHA-256), so a reader never sees a partial file and no key can name a path.
/// A value type; every call blocks on the file system and is safe on any thread.
class ImageDiskCache
{
public:
    /// A cache in `folder` (made at the first write) of at most `maximumBytes`.
    ImageDiskCache(QString folder, qint64 maximumBytes);

    [[nodiscard]] const QString &folder() const { return m_folder; }
    /// The bound of the folder's files together, in bytes.
    [[nodiscard]] qint64 maximumBytes() const { return m_maximumBytes; }

    /// The bytes kept for `key`, marked as just used; absent when none (or not readable).
    [[nodiscard]] std::optional<QByteArray> read(const QString &key) const;
    /// Keeps `bytes` for `key`, then trims the folder. A failed write is logged and dropped:
    /// the cache only saves work.
    void write(const QString &key, const QByteArray &bytes) const;
    void remove(const QString &key) const;
    /// Removes every file of the cache.
    void clear() const;
    /// Sum of the sizes of the cache's files.
    [[nodiscard]] qint64 totalBytes() const;

    /// The file that holds `key`'s bytes.
    [[nodiscard]] QString filePath(const QString &key) const;

private:
    void trim() const;

    QString m_folder;
    qint64 m_maximumBytes;
};
