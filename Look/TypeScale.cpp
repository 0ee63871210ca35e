/*
 * Builds each named text style on demand: every getter asks FontBook for a Space Grotesk face at a
 * fixed point size and returns it as a new QFont value.
 */
#include "Look/TypeScale.h"

#include "Look/FontBook.h"

using namespace Qt::StringLiterals;

// Holds no state; an instance exists only so that QML can read the static getters as constant
// properties.
TypeScale::TypeScale(QObject *parent)
    : QObject(parent)
{
}

// Sizes run from 53 down to 16 for bold, 21 to 15 for medium and 17 to 13 for regular; changing a
// number here changes every screen that uses that name.
QFont TypeScale::display() { return FontBook::font(u"SpaceGrotesk-Bold"_s, 53); }
QFont TypeScale::largeTitle() { return FontBook::font(u"SpaceGrotesk-Bold"_s, 31); }
QFont TypeScale::title() { return FontBook::font(u"SpaceGrotesk-Bold"_s, 28); }
QFont TypeScale::title2() { return FontBook::font(u"SpaceGrotesk-Bold"_s, 25); }
QFont TypeScale::title3() { return FontBook::font(u"SpaceGrotesk-Bold"_s, 21); }
QFont TypeScale::statusTitle() { return FontBook::font(u"SpaceGrotesk-Bold"_s, 20); }
QFont TypeScale::headline() { return FontBook::font(u"SpaceGrotesk-Bold"_s, 17); }
QFont TypeScale::bannerTitle() { return FontBook::font(u"SpaceGrotesk-Bold"_s, 16); }
QFont TypeScale::subtitle() { return FontBook::font(u"SpaceGrotesk-Medium"_s, 21); }
QFont TypeScale::button() { return FontBook::font(u"SpaceGrotesk-Medium"_s, 18); }
QFont TypeScale::callout() { return FontBook::font(u"SpaceGrotesk-Medium"_s, 17); }
QFont TypeScale::subheadline() { return FontBook::font(u"SpaceGrotesk-Medium"_s, 15); }
QFont TypeScale::body() { return FontBook::font(u"SpaceGrotesk-Regular"_s, 17); }
QFont TypeScale::caption() { return FontBook::font(u"SpaceGrotesk-Regular"_s, 15); }
QFont TypeScale::link() { return FontBook::font(u"SpaceGrotesk-Regular"_s, 14); }
QFont TypeScale::footnote() { return FontBook::font(u"SpaceGrotesk-Regular"_s, 13); }
