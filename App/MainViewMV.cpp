/*
 * Keeps the main view's tab state in a settings store that the view supplies. selectedTab reads
 * the persisted integer, and tap either writes it or raises the re-tap flag of the tab already
 * selected. A connection to the store's valueChanged re-emits selectedTabChanged whenever that key
 * changes, whoever writes it. Without a store the selection reads 0 and taps only clear the flags.
 */
#include "App/MainViewMV.h"

#include "Core/Managers/TabItems.h"
#include "Platform/Settings/SettingsStore.h"

using namespace Qt::StringLiterals;

namespace {
const QString tabKey = QString::fromUtf16(selectedTabKey);
}

MainViewMV::MainViewMV(QObject *parent)
    : QObject(parent)
{}

SettingsStore *MainViewMV::settings() const { return m_settings; }

void MainViewMV::setSettings(SettingsStore *settings)
{
    if (m_settings == settings)
        return;
    // The old store's connection is cut first, so its later changes no longer notify this object.
    disconnect(m_connection);
    m_settings = settings;
    if (settings) {
        m_connection = connect(settings, &SettingsStore::valueChanged, this, [this](const QString &key) {
            if (key == tabKey)
                Q_EMIT selectedTabChanged();
        });
    }
    Q_EMIT settingsChanged();
    // The value read now comes from the new store, so both signals are emitted.
    Q_EMIT selectedTabChanged();
}

int MainViewMV::selectedTab() const
{
    return m_settings ? int(m_settings->integerValue(tabKey)) : 0;
}

int MainViewMV::visibleTab() const
{
    // A stored value such as 7, which names no tab, shows Home.
    return tabItemFromRawValue(selectedTab()) ? selectedTab() : rawValue(TabItems::home);
}

void MainViewMV::setTappedHomeTwice(bool value)
{
    // std::exchange returns the old value, so the signal fires only on a real change.
    if (std::exchange(m_tappedHomeTwice, value) != value)
        Q_EMIT tappedHomeTwiceChanged();
}

void MainViewMV::setTappedHistoryTwice(bool value)
{
    if (std::exchange(m_tappedHistoryTwice, value) != value)
        Q_EMIT tappedHistoryTwiceChanged();
}

void MainViewMV::setTappedAlbumsTwice(bool value)
{
    if (std::exchange(m_tappedAlbumsTwice, value) != value)
        Q_EMIT tappedAlbumsTwiceChanged();
}

void MainViewMV::tap(int tab)
{
    const auto item = tabItemFromRawValue(tab);
    if (!item)
        return;
    // A tap on the tab already selected leaves the store untouched and only raises that tab's
    // flag.
    if (selectedTab() == tab) {
        switch (*item) {
        case TabItems::home: setTappedHomeTwice(true); break;
        case TabItems::generations: setTappedHistoryTwice(true); break;
        case TabItems::albums: setTappedAlbumsTwice(true); break;
        }
        return;
    }
    // Switching tabs clears all three flags before the new tab is written.
    setTappedHomeTwice(false);
    setTappedHistoryTwice(false);
    setTappedAlbumsTwice(false);
    if (m_settings)
        m_settings->setValue(tabKey, tab);
}

QString MainViewMV::iconName(int tab) const
{
    const auto item = tabItemFromRawValue(tab);
    if (!item)
        return {};
    // Asset names to the image cases' names: "pet_icon" -> "petIcon".
    const QString asset = ::iconName(*item);
    QString name;
    bool upper = false;
    for (const QChar c : asset) {
        // Each underscore is dropped and the next character is upper-cased: "a__b" gives "aB", and
        // a trailing underscore vanishes.
        if (c == u'_') {
            upper = true;
            continue;
        }
        name += upper ? c.toUpper() : c;
        upper = false;
    }
    return name;
}

QList<int> MainViewMV::tabs() const
{
    QList<int> result;
    // The order follows allTabItems, which the buttons follow.
    for (const TabItems tab : allTabItems)
        result << rawValue(tab);
    return result;
}
