#pragma once

#include "Core/Managers/TabItems.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class SettingsStore;
Q_MOC_INCLUDE("Platform/Settings/SettingsStore.h")

/// The main view's tab selection: the persisted "selectedTab" (shared with everything else that
/// switches tabs) and the three re-tap flags that the tab screens reset once handled.
class MainViewMV : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The standard settings store; set once by the view.
    Q_PROPERTY(SettingsStore *settings READ settings WRITE setSettings NOTIFY settingsChanged)
    /// The raw value under "selectedTab"; 0 when never written. May hold a value of no tab.
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    /// The tab whose screen is shown: the selected one, Home when the value names no tab.
    Q_PROPERTY(int visibleTab READ visibleTab NOTIFY selectedTabChanged)
    /// Re-tap flags: set by a tap on the selected tab, cleared by its screen or a tab switch.
    Q_PROPERTY(bool tappedHomeTwice READ tappedHomeTwice WRITE setTappedHomeTwice NOTIFY tappedHomeTwiceChanged)
    Q_PROPERTY(bool tappedHistoryTwice READ tappedHistoryTwice WRITE setTappedHistoryTwice NOTIFY tappedHistoryTwiceChanged)
    Q_PROPERTY(bool tappedAlbumsTwice READ tappedAlbumsTwice WRITE setTappedAlbumsTwice NOTIFY tappedAlbumsTwiceChanged)

public:
    explicit MainViewMV(QObject *parent = nullptr);

    [[nodiscard]] SettingsStore *settings() const;
    void setSettings(SettingsStore *settings);
    [[nodiscard]] int selectedTab() const;
    [[nodiscard]] int visibleTab() const;
    [[nodiscard]] bool tappedHomeTwice() const { return m_tappedHomeTwice; }
    [[nodiscard]] bool tappedHistoryTwice() const { return m_tappedHistoryTwice; }
    [[nodiscard]] bool tappedAlbumsTwice() const { return m_tappedAlbumsTwice; }
    void setTappedHomeTwice(bool value);
    void setTappedHistoryTwice(bool value);
    void setTappedAlbumsTwice(bool value);

    /// A tap on the button of `tab` (a raw value): on the selected tab, sets its flag; on another,
    /// clears all three flags and selects it.
    Q_INVOKABLE void tap(int tab);
    /// The icon asset's case name of `tab` ("homeIcon", "historicIcon", "petIcon"/"heroIcon").
    Q_INVOKABLE QString iconName(int tab) const;
    /// The tabs' raw values in the order of the buttons.
    Q_INVOKABLE QList<int> tabs() const;

Q_SIGNALS:
    void settingsChanged();
    void selectedTabChanged();
    void tappedHomeTwiceChanged();
    void tappedHistoryTwiceChanged();
    void tappedAlbumsTwiceChanged();

private:
    QPointer<SettingsStore> m_settings;
    QMetaObject::Connection m_connection;
    bool m_tappedHomeTwice = false;
    bool m_tappedHistoryTwice = false;
    bool m_tappedAlbumsTwice = false;
};
