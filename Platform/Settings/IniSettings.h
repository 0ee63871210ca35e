#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

/// One INI file of settings that is never opened unless it is a regular file of this user within
/// a size limit: a path that holds a folder, a FIFO, a device or a socket (or a link to one), a
/// larger file or another user's is refused with a console line and keeps nothing; a missing
/// file is made (owner-only) on the first write. Every write goes through to the file at once
/// and says whether it was kept; one that was not leaves the values as the file has them. Not
/// thread-safe: its owner serialises the calls.
class IniSettings
{
public:
    /// The size limit of a settings file unless its owner gives one: the app's settings are a
    /// few flags and short texts.
    static constexpr qint64 defaultMaximumBytes = 256 * 1024;

    explicit IniSettings(QString filePath, qint64 maximumBytes = defaultMaximumBytes);
    ~IniSettings();
    IniSettings(const IniSettings &) = delete;
    IniSettings &operator=(const IniSettings &) = delete;

    /// The stored value of `key`; `fallback` when none is stored or the file was refused.
    [[nodiscard]] QVariant value(const QString &key, const QVariant &fallback = {}) const;
    /// True when a value is stored under `key`.
    [[nodiscard]] bool contains(const QString &key) const;
    /// Stores `value` under `key` and writes the file; false (console line, nothing changed)
    /// when the file was refused or could not be written.
    bool setValue(const QString &key, const QVariant &value);
    /// Removes `key` and writes the file; false as for setValue.
    bool remove(const QString &key);

    /// False when the path was refused at construction or the file cannot be written.
    [[nodiscard]] bool isWritable() const;
    [[nodiscard]] QString filePath() const { return m_filePath; }

    /// Why `path` cannot hold a settings file, read with lstat/stat without opening it; empty when
    /// it is a regular file of this user (or a link to one) of at most `maximumBytes`, or nothing
    /// is there.
    [[nodiscard]] static QString refusal(const QString &path, qint64 maximumBytes = defaultMaximumBytes);

private:
    bool write(const QString &key, const QVariant *value);
    [[nodiscard]] QString pathRefusal() const;
    void keepOwnerOnly() const;

    QString m_filePath;
    qint64 m_maximumBytes;
    std::unique_ptr<QSettings> m_settings; // null when the path was refused
};
