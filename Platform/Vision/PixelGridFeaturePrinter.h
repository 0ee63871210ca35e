#pragma once

#include "Platform/Vision/FeaturePrinter.h"

/// The feature print of this app: the image's red, green, blue and alpha averaged over a grid of
/// 32 by 32 cells (4096 values from 0 to 1), plus a SHA-256 digest of the exact pixels at 16 bits
/// per channel. The averages are exact integer sums, so a print is the same bit for bit on every
/// thread and run; identical pixels from files of different formats give identical prints.
class PixelGridFeaturePrinter final : public FeaturePrinter
{
public:
    /// Cells per side of the grid.
    static constexpr int GridSize = 32;
    /// The kind of the prints made here.
    static QString kind();

    [[nodiscard]] FeaturePrint featurePrint(const QImage &image) const override;
};
