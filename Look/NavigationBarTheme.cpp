/*
 * Pushes the running flavour's text colour and the large-title font into the shared navigation-bar
 * appearance.
 */
#include "Look/NavigationBarTheme.h"

#include "Core/Flavour/FlavourColors.h"
#include "Look/TypeScale.h"
#include "Platform/UI/BarAppearance.h"

QColor NavigationBarTheme::foregroundColor(Flavour flavour)
{
    // The texts' colour: white, not black, over the Quovix flavour's black background.
    return FlavourColors::of(flavour).text;
}

void NavigationBarTheme::applyAppearance()
{
    const QColor color = foregroundColor(isQuovixFlavour() ? Flavour::Quovix : Flavour::Brivel);
    // One font serves both the inline and the large title, so both read at the same size.
    const QFont font = TypeScale::largeTitle();
    BarAppearance *appearance = BarAppearance::navigationBar();
    appearance->setBackgroundColor(Qt::transparent);
    appearance->setTitleColor(color);
    appearance->setTitleFont(font);
    appearance->setLargeTitleColor(color);
    appearance->setLargeTitleFont(font);
    appearance->setTintColor(color);
}
