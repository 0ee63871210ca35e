#pragma once

#include "Platform/Settings/SettingsStore.h"

#include <QHash>
#include <QString>

#include <memory>

/// The app's settings stores: the standard store and named suites shared through the app group,
/// each an INI file under one folder, each made once and shared by every caller. Built once at
/// start-up and passed to whoever reads or writes settings.
class SettingsStores
{
public:
    /// @param folder where the files live: "<folder>/settings.ini" for the standard store and
    /// "<folder>/suites/<name>.ini" for a suite.
    explicit SettingsStores(QString folder);
    virtual ~SettingsStores();
    SettingsStores(const SettingsStores &) = delete;
    SettingsStores &operator=(const SettingsStores &) = delete;

    /// The app's config location.
    [[nodiscard]] static QString defaultFolder();

    /// The standard store.
    [[nodiscard]] virtual SettingsStore &standard();
    /// The suite `name`; null when it cannot be opened (a name that is not a plain file name,
    /// or a file that cannot be written).
    [[nodiscard]] virtual SettingsStore *suite(const QString &name);

protected:
    /// For stores kept in memory: `folder` empty.
    SettingsStores() = default;

private:
    QString m_folder;
    std::unique_ptr<SettingsStore> m_standard;
    QHash<QString, std::shared_ptr<SettingsStore>> m_suites;
};
