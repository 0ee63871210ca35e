/*
 * Keeps one store's values either in an IniSettings file or in a memory map, with registered
 * defaults behind both. One mutex guards all three. Each writer releases it before emitting
 * valueChanged, then reads value() again, which locks anew, so the signal carries what readers now
 * see.
 */
#include "Platform/Settings/SettingsStore.h"

#include "Platform/Settings/IniSettings.h"

SettingsStore::SettingsStore(QString filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
{
    // An empty path leaves m_settings null, which every method takes as the memory-only mode.
    if (!m_filePath.isEmpty())
        m_settings = std::make_unique<IniSettings>(m_filePath);
}

SettingsStore::~SettingsStore() = default;

QVariant SettingsStore::value(const QString &key) const
{
    const QMutexLocker lock(&m_mutex);
    // With a file, the memory map is never consulted; a key absent from the file falls through to
    // the defaults.
    if (m_settings) {
        if (m_settings->contains(key))
            return m_settings->value(key);
    } else if (const auto it = m_memory.constFind(key); it != m_memory.cend()) {
        return *it;
    }
    return m_defaults.value(key);
}

bool SettingsStore::boolValue(const QString &key) const
{
    const QVariant v = value(key);
    // An INI file gives back "true"/"false" texts; the variant's conversion reads those.
    return v.isValid() && v.canConvert<bool>() ? v.toBool() : false;
}

qint64 SettingsStore::integerValue(const QString &key) const
{
    bool ok = false;
    // A value that does not convert (ok false) gives 0, not whatever toLongLong returned.
    const qint64 v = value(key).toLongLong(&ok);
    return ok ? v : 0;
}

bool SettingsStore::contains(const QString &key) const
{
    const QMutexLocker lock(&m_mutex);
    return m_settings ? m_settings->contains(key) : m_memory.contains(key);
}

bool SettingsStore::setValue(const QString &key, const QVariant &value)
{
    bool kept = true;
    {
        const QMutexLocker lock(&m_mutex);
        if (m_settings)
            kept = m_settings->setValue(key, value); // written through, even if the app is killed
        else
            m_memory.insert(key, value);
    }
    // The lock is already released here, since the non-recursive mutex would deadlock a slot that
    // reads the store. After a failed write this reports the value the file still holds.
    Q_EMIT valueChanged(key, this->value(key));
    return kept;
}

bool SettingsStore::remove(const QString &key)
{
    bool kept = true;
    {
        const QMutexLocker lock(&m_mutex);
        if (m_settings)
            kept = m_settings->remove(key);
        else
            m_memory.remove(key);
    }
    Q_EMIT valueChanged(key, value(key));
    return kept;
}

void SettingsStore::registerDefaults(const QVariantMap &defaults)
{
    QStringList changed;
    {
        const QMutexLocker lock(&m_mutex);
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
            const bool stored = m_settings ? m_settings->contains(it.key()) : m_memory.contains(it.key());
            // Only keys with no stored value whose default actually changes are announced;
            // registering {a: 1} twice announces a once.
            if (!stored && m_defaults.value(it.key()) != it.value())
                changed.append(it.key());
            m_defaults.insert(it.key(), it.value());
        }
    }
    for (const QString &key : changed)
        Q_EMIT valueChanged(key, value(key));
}

bool SettingsStore::isWritable() const
{
    const QMutexLocker lock(&m_mutex);
    // A memory store always counts as writable.
    return !m_settings || m_settings->isWritable();
}
