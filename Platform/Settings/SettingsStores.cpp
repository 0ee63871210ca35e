/*
 * Creates settings stores lazily under one folder: the standard store on first request, and one
 * store per plain suite name, cached so every caller shares one object.
 */
#include "Platform/Settings/SettingsStores.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

SettingsStores::SettingsStores(QString folder)
    : m_folder(std::move(folder))
{}

SettingsStores::~SettingsStores() = default;

QString SettingsStores::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

SettingsStore &SettingsStores::standard()
{
    if (!m_standard) {
        QDir().mkpath(m_folder);
        m_standard = std::make_unique<SettingsStore>(QDir(m_folder).filePath(u"settings.ini"_s));
    }
    return *m_standard;
}

SettingsStore *SettingsStores::suite(const QString &name)
{
    if (const auto it = m_suites.constFind(name); it != m_suites.cend())
        return it->get();
    // Names that could leave the suites folder (empty, ".", "..", slashes or NUL) give null.
    const bool plainName = !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(QChar(0));
    const QString suites = QDir(m_folder).filePath(u"suites"_s);
    if (!plainName || !QDir().mkpath(suites))
        return nullptr;
    auto store = std::make_shared<SettingsStore>(QDir(suites).filePath(name + u".ini"_s));
    // A refused or unwritable file is not cached, so a later call for the same name tries again.
    if (!store->isWritable())
        return nullptr;
    m_suites.insert(name, store);
    return store.get();
}
