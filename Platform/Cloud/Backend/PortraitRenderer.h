#pragma once

#include "Platform/Cloud/Value.h"

#include <QColor>
#include <QImage>

namespace Cloud {

/// The look of a theme's stand-in portraits: a duotone palette, an accent and a motif.
struct PortraitStyle
{
    enum class Motif {
        None,
        Crown,
        Stars,
        Snow,
        Halftone,
        NeonGrid,
        Brush,
        Frame
    };

    QColor shadow;
    QColor highlight;
    QColor accent;
    Motif motif = Motif::None;

    friend bool operator==(const PortraitStyle &, const PortraitStyle &) = default;

    /// The "style" map of a theme document ({"shadow": "#rrggbb", "highlight": ..., "accent": ...,
    /// "motif": "stars"}); missing or unreadable entries are derived from `seed` (the theme id),
    /// so every theme gets a stable look of its own.
    [[nodiscard]] static PortraitStyle fromFields(const FieldMap &style, const QString &seed);
    [[nodiscard]] FieldMap toFields() const;
    [[nodiscard]] static QString motifText(Motif motif);
};

/// Who the stand-in portraits show.
enum class PortraitSubject {
    Person,
    Pet
};

/// Draws the local back end's images. No generative model runs here: samples are drawn from
/// shapes, and "generated" images restyle the album's own photos. Safe on any thread.
namespace PortraitRenderer {

/// A drawn sample of a theme: a silhouette of the subject in the theme's look. `variant` varies
/// the pose and the motif's layout.
[[nodiscard]] QImage sample(const PortraitStyle &style, PortraitSubject subject, int variant, int size);
/// `photo` cropped to a square, scaled to `size` and restyled in the theme's look.
[[nodiscard]] QImage restyle(const QImage &photo, const PortraitStyle &style, int variant, int size);
/// JPEG bytes of `image`; empty when encoding fails.
[[nodiscard]] QByteArray jpeg(const QImage &image, int quality = 88);

} // namespace PortraitRenderer
} // namespace Cloud
