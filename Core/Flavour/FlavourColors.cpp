/*
 * Holds two colour tables, one per flavour, built on the first call to of() and returned by
 * reference afterwards. Any flavour other than Quovix gets the Brivel table. The failure and gray
 * colours are shared by both flavours and are built anew on each call.
 */
#include "Core/Flavour/FlavourColors.h"

namespace {
// Converts 0–255 channels to fractions, so 218 becomes 218/255, about 0.855; the alpha is given
// directly as a fraction.
QColor rgb(int r, int g, int b, qreal a = 1) { return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, float(a)); }
} // namespace

// Function-local statics are initialised once, and C++ makes that first initialisation
// thread-safe.
const FlavourColors &FlavourColors::of(Flavour flavour)
{
    static const FlavourColors quovix{
        .accent = QColor(Qt::black),
        .text = QColor(Qt::white),
        .card = rgb(32, 31, 32),
        .solidCard = rgb(32, 31, 32),
        .accentFill = rgb(218, 3, 71),
        .highlight = rgb(218, 3, 71),
        .tertiaryFill = rgb(218, 3, 71),
        .panel = QColor(Qt::black),
        .tabBarVeil = QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.55f),
        .tabIcon = QColor(Qt::black),
        .selectedTabIcon = rgb(218, 3, 71),
        .backgroundTop = QColor(Qt::black),
        .backgroundBottom = QColor(Qt::black),
        .bannerFill = QColor::fromRgbF(0.17f, 0.17f, 0.18f, 0.95f),
    };
    static const FlavourColors brivel{
        .accent = rgb(40, 18, 1),
        .text = rgb(40, 18, 1),
        .card = rgb(255, 255, 255, 0.3),
        .solidCard = rgb(40, 18, 1),
        .accentFill = rgb(255, 156, 83),
        .highlight = rgb(252, 255, 97),
        .tertiaryFill = rgb(40, 18, 1),
        .panel = rgb(40, 18, 1),
        .tabBarVeil = QColor::fromRgbF(1, 1, 1, 0.45f),
        .tabIcon = rgb(40, 18, 1),
        .selectedTabIcon = rgb(255, 156, 83),
        .backgroundTop = QColor(255, 156, 83),
        .backgroundBottom = QColor(234, 122, 40),
        .bannerFill = QColor::fromRgbF(1, 1, 1, 0.95f),
    };
    return flavour == Flavour::Quovix ? quovix : brivel;
}

QColor FlavourColors::failure() { return rgb(212, 45, 45); }
QColor FlavourColors::gray() { return rgb(142, 142, 147); }
