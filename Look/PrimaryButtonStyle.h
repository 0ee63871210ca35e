#pragma once

#include "Core/Flavour/Flavour.h"

#include <QColor>
#include <QString>

#include <optional>

/// The look of the main action buttons: a capsule filled by scheme and flavour, darkened while
/// pressed, with a Medium 18 label, at most 300 wide, outlined by a border.
class PrimaryButtonStyle
{
public:
    /// The five colour schemes, in this order.
    enum class Scheme {
        primary,
        secondary,
        tertiary,
        clear,
        alert
    };

    explicit PrimaryButtonStyle(Scheme scheme)
        : m_scheme(scheme)
    {}
    [[nodiscard]] Scheme scheme() const { return m_scheme; }

    /// Fill of the capsule.
    [[nodiscard]] static QColor backgroundColor(Scheme scheme, Flavour flavour);
    /// Fill while pressed: the fill with its brightness lowered by 0.2 (its opacity kept).
    [[nodiscard]] static QColor pressedBackgroundColor(Scheme scheme, Flavour flavour);
    /// Foreground and tint of the label.
    [[nodiscard]] static QColor labelColor(Scheme scheme, Flavour flavour);
    [[nodiscard]] static QColor borderColor(Scheme scheme, Flavour flavour);
    [[nodiscard]] static qreal borderWidth(Scheme scheme, Flavour flavour);

    /// `color` with `amount` added to each of red, green and blue, each held to 0..1.
    [[nodiscard]] static QColor brightened(const QColor &color, qreal amount);

    static constexpr qreal maximumWidth = 300;
    /// The standard inset around the label on all four edges.
    static constexpr qreal inset = 16;
    static constexpr qreal fontSize = 18;
    static inline const char16_t *fontName = u"SpaceGrotesk-Medium";

    [[nodiscard]] static QString toString(Scheme scheme);
    [[nodiscard]] static std::optional<Scheme> schemeFromString(const QString &text);

    friend bool operator==(const PrimaryButtonStyle &, const PrimaryButtonStyle &) = default;

private:
    Scheme m_scheme;
};
