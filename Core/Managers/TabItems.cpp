/*
 * Turns a stored "selectedTab" raw value back into a tab, refusing anything outside 0 to 2, and
 * names each tab's icon asset, with the albums icon chosen by the bundle's flavour prefix.
 */
#include "Core/Managers/TabItems.h"

#include "Core/Flavour/Flavour.h"

using namespace Qt::StringLiterals;

std::optional<TabItems> tabItemFromRawValue(qint64 rawValue)
{
    if (rawValue < 0 || rawValue > 2)
        return std::nullopt;
    return TabItems(rawValue);
}

QString iconName(TabItems tab)
{
    switch (tab) {
    case TabItems::home: return u"home_icon"_s;
    case TabItems::generations: return u"historic_icon"_s;
    case TabItems::albums: return bundleHasPrefix(Flavour::Brivel) ? u"pet_icon"_s : u"hero_icon"_s;
    }
    return {};
}
