/*
 * Makes the kit's shared tab-bar appearance transparent, changing nothing else.
 */
#include "Look/TabBarTheme.h"

#include "Platform/UI/BarAppearance.h"

void TabBarTheme::applyAppearance()
{
    BarAppearance::tabBar()->setBackgroundColor(Qt::transparent);
}
