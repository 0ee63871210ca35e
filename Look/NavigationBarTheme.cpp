#include "Look/NavigationBarTheme.h"

#include "Look/FontBook.h"
#include "Platform/UI/BarAppearance.h"

using namespace Qt::StringLiterals;

QColor NavigationBarTheme::foregroundColor(Flavour flavour)
{
    // White, not black, over the Quovix flavour's black background: black titles would not show.
    return flavour == Flavour::Quovix ? QColor(Qt::white) : QColor(40, 18, 1);
}

void NavigationBarTheme::applyAppearance()
{
    const QColor color = foregroundColor(isQuovixFlavour() ? Flavour::Quovix : Flavour::Brivel);
    const QFont font = FontBook::font(u"SpaceGrotesk-Bold"_s, 31);
    BarAppearance *appearance = BarAppearance::navigationBar();
    appearance->setBackgroundColor(Qt::transparent);
    appearance->setTitleColor(color);
    appearance->setTitleFont(font);
    appearance->setLargeTitleColor(color);
    appearance->setLargeTitleFont(font);
    appearance->setTintColor(color);
}
