/*
 * Maps a button scheme and a flavour to the fill, pressed fill, label and border values, drawing
 * colours from FlavourColors, and converts schemes to and from their lowercase names.
 */
#include "Look/PrimaryButtonStyle.h"

#include "Core/Flavour/FlavourColors.h"

using namespace Qt::StringLiterals;

QColor PrimaryButtonStyle::backgroundColor(Scheme scheme, Flavour flavour)
{
    const FlavourColors &colors = FlavourColors::of(flavour);
    switch (scheme) {
    case Scheme::primary: return colors.accentFill;
    case Scheme::secondary: return colors.highlight;
    case Scheme::tertiary: return colors.tertiaryFill;
    case Scheme::clear: return Qt::transparent;
    case Scheme::alert: return FlavourColors::failure();
    }
    // Reached only for a value outside the enum, which gets a transparent fill.
    return Qt::transparent;
}

QColor PrimaryButtonStyle::pressedBackgroundColor(Scheme scheme, Flavour flavour)
{
    return brightened(backgroundColor(scheme, flavour), -0.2);
}

QColor PrimaryButtonStyle::labelColor(Scheme scheme, Flavour flavour)
{
    // The texts' colour on the two accent fills: white, or 40/18/1.
    if (scheme == Scheme::primary || scheme == Scheme::secondary)
        return FlavourColors::of(flavour).text;
    // Tertiary, clear and alert labels are white in both flavours.
    return Qt::white;
}

QColor PrimaryButtonStyle::borderColor(Scheme scheme, Flavour flavour)
{
    if (scheme == Scheme::clear || scheme == Scheme::alert)
        return Qt::transparent;
    return FlavourColors::of(flavour).card;
}

qreal PrimaryButtonStyle::borderWidth(Scheme scheme, Flavour)
{
    // Clear and alert have no outline: width 0 and a transparent colour.
    return scheme == Scheme::clear || scheme == Scheme::alert ? 0 : 4;
}

QColor PrimaryButtonStyle::brightened(const QColor &color, qreal amount)
{
    // Example with amount -0.2: channels 0.1, 0.5 and 0.9 become 0, 0.3 and 0.7, the first held at
    // 0 by the clamp.
    const auto shift = [amount](float c) { return std::clamp(c + float(amount), 0.0f, 1.0f); };
    // Converted to RGB first so the shift works on red, green and blue whatever spec the colour
    // was made in.
    const QColor c = color.toRgb();
    return QColor::fromRgbF(shift(c.redF()), shift(c.greenF()), shift(c.blueF()), c.alphaF());
}

QString PrimaryButtonStyle::toString(Scheme scheme)
{
    switch (scheme) {
    case Scheme::primary: return u"primary"_s;
    case Scheme::secondary: return u"secondary"_s;
    case Scheme::tertiary: return u"tertiary"_s;
    case Scheme::clear: return u"clear"_s;
    case Scheme::alert: return u"alert"_s;
    }
    return {};
}

std::optional<PrimaryButtonStyle::Scheme> PrimaryButtonStyle::schemeFromString(const QString &text)
{
    for (Scheme s : {Scheme::primary, Scheme::secondary, Scheme::tertiary, Scheme::clear, Scheme::alert}) {
        if (toString(s) == text)
            return s;
    }
    return std::nullopt;
}
