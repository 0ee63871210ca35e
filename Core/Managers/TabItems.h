#pragma once

#include <QString>

#include <array>
#include <optional>

/// The three tabs of the main view. The raw values are what the "selectedTab" setting stores.
enum class TabItems {
    home = 0,
    generations = 1,
    albums = 2
};

/// Every tab, in the order of the bar's buttons.
inline constexpr std::array<TabItems, 3> allTabItems{TabItems::home, TabItems::generations, TabItems::albums};

/// The key of the selected tab in the standard settings store.
inline constexpr char16_t selectedTabKey[] = u"selectedTab";

/// The tab of a raw value; absent for anything but 0, 1 and 2.
[[nodiscard]] std::optional<TabItems> tabItemFromRawValue(qint64 rawValue);
[[nodiscard]] constexpr int rawValue(TabItems tab) { return int(tab); }
/// The name of the tab's icon asset; the albums icon follows the flavour.
[[nodiscard]] QString iconName(TabItems tab);
