#pragma once

#include "Core/Flavour/Flavour.h"

#include <QLinearGradient>

/// The screens' background: top to bottom, plain black in the Quovix flavour, 255/156/83 to
/// 234/122/40 in the Brivel flavour. Made anew on every call.
[[nodiscard]] QGradientStops appBackgroundGradientStops(Flavour flavour);
/// The gradient over `rect`, from its top centre to its bottom centre.
[[nodiscard]] QLinearGradient appBackgroundGradient(const QRectF &rect, Flavour flavour);
