#pragma once

#include <QMutex>
#include <QObject>
#include <QVariantMap>

#include <memory>

class IniSettings;

/// One settings store: stored values (an INI file, or memory only), registered defaults that fill
/// in for absent keys without being stored, and a signal on every write. Every reader and writer
/// of a store shares one object, so every change is announced. Reads may come from any thread;
/// writes come from the thread the store lives on. A file path that is not a regular file is
/// refused (see IniSettings): the store then answers its defaults and keeps nothing.
class SettingsStore : public QObject
{
    Q_OBJECT
public:
    /// A store kept in the INI file `filePath`; an empty path keeps the values in memory.
    explicit SettingsStore(QString filePath, QObject *parent = nullptr);
    ~SettingsStore() override;

    /// The stored value of `key`, else its registered default, else an invalid variant.
    [[nodiscard]] QVariant value(const QString &key) const;
    /// value(key) as a flag; false when there is none or it is not one.
    [[nodiscard]] bool boolValue(const QString &key) const;
    /// value(key) as an integer; 0 when there is none or it is not one.
    [[nodiscard]] qint64 integerValue(const QString &key) const;
    /// True when a value is stored (a registered default does not count).
    [[nodiscard]] bool contains(const QString &key) const;

    /// Stores `value` under `key`, writes it through to the file, and announces what value(key)
    /// now answers. False when the file did not keep it (the old value stays, a console line).
    bool setValue(const QString &key, const QVariant &value);
    /// Removes the stored value; the registered default (if any) shows through again. False
    /// when the file did not keep the removal.
    bool remove(const QString &key);
    /// Adds defaults; they never reach the file. Announces the keys whose value this changes.
    void registerDefaults(const QVariantMap &defaults);

    /// False when the store's file cannot be written or was refused.
    [[nodiscard]] bool isWritable() const;
    /// The file; empty for a store in memory.
    [[nodiscard]] QString filePath() const { return m_filePath; }

Q_SIGNALS:
    /// `key` was written, removed or given a default; `value` is what value(key) now answers.
    /// Emitted on every write, also when the value is unchanged or the write was not kept.
    void valueChanged(const QString &key, const QVariant &value);

private:
    QString m_filePath;
    mutable QMutex m_mutex;
    std::unique_ptr<IniSettings> m_settings; // null for a store in memory
    QVariantMap m_memory;
    QVariantMap m_defaults;
};
