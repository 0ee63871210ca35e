#pragma once

/// The app's tab-bar look: a transparent background, installed once at start-up as the kit's
/// process-wide tab-bar appearance; it sets no colour or font.
class TabBarTheme
{
public:
    TabBarTheme() = delete;
    static void applyAppearance();
};
