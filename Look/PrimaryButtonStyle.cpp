#include "Look/PrimaryButtonStyle.h"

using namespace Qt::StringLiterals;

namespace {
QColor rgb(int r, int g, int b, qreal alpha = 1) { return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, float(alpha)); }
const QColor brown = rgb(40, 18, 1);
} // namespace

QColor PrimaryButtonStyle::backgroundColor(Scheme scheme, Flavour flavour)
{
    const bool quovix = flavour == Flavour::Quovix;
    switch (scheme) {
    case Scheme::primary: return quovix ? rgb(218, 3, 71) : rgb(255, 156, 83);
    case Scheme::secondary: return quovix ? rgb(218, 3, 71) : rgb(252, 255, 97);
    case Scheme::tertiary: return quovix ? rgb(218, 3, 71) : brown;
    case Scheme::clear: return Qt::transparent;
    case Scheme::alert: return rgb(212, 45, 45);
    }
    return Qt::transparent;
}

QColor PrimaryButtonStyle::pressedBackgroundColor(Scheme scheme, Flavour flavour)
{
    return brightened(backgroundColor(scheme, flavour), -0.2);
}

QColor PrimaryButtonStyle::labelColor(Scheme scheme, Flavour flavour)
{
    if (flavour == Flavour::Brivel && (scheme == Scheme::primary || scheme == Scheme::secondary))
        return brown;
    return Qt::white;
}

QColor PrimaryButtonStyle::borderColor(Scheme scheme, Flavour flavour)
{
    if (scheme == Scheme::clear || scheme == Scheme::alert)
        return Qt::transparent;
    return flavour == Flavour::Quovix ? rgb(32, 31, 32) : rgb(255, 255, 255, 0.3);
}

qreal PrimaryButtonStyle::borderWidth(Scheme scheme, Flavour)
{
    return scheme == Scheme::clear || scheme == Scheme::alert ? 0 : 4;
}

QColor PrimaryButtonStyle::brightened(const QColor &color, qreal amount)
{
    const auto shift = [amount](float c) { return std::clamp(c + float(amount), 0.0f, 1.0f); };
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
