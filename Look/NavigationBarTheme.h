#pragma once

#include "Core/Flavour/Flavour.h"

#include <QColor>

/// The app's navigation-bar look, installed once at start-up as the kit's process-wide
/// navigation-bar appearance: transparent, titles and large titles in SpaceGrotesk-Bold 31,
/// titles and bar buttons white in the Quovix flavour and 40/18/1 in the Brivel flavour.
class NavigationBarTheme
{
public:
    NavigationBarTheme() = delete;
    /// Sets BarAppearance::navigationBar() for the running flavour; call before the first screen.
    static void applyAppearance();
    /// Colour of titles and bar buttons in `flavour`.
    [[nodiscard]] static QColor foregroundColor(Flavour flavour);
};
