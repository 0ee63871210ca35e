#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

/// One INI file of settings that is never opened unless it is a regular file: a path that holds
/// a folder, a FIFO, a device or a socket (or a link to one) is refused with a console line and
/// keeps nothing; a missing file is made on the first write. Every write goes through to the
/// file at once and says whether it was kept; one that was not leaves the values as the file has
/// them. Not thread-safe: its owner serialises the calls.
class IniSettings
{
public:
    explicit IniSettings(QString filePath);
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
    /// it is a regular file (or a link to one) or nothing is there.
    [[nodiscard]] static QString refusal(const QString &path);

private:
    bool write(const QString &key, const QVariant *value);
    [[nodiscard]] QString pathRefusal() const;

    QString m_filePath;
    std::unique_ptr<QSettings> m_settings; // null when the path was refused
};
