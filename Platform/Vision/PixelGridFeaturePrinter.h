#pragma once

#include "Platform/Vision/FeaturePrinter.h"

/// The feature print of this app: the image's red, green, blue and alpha averaged over a grid of
/// 32 by 32 cells (4096 values from 0 to 1), plus a 128-bit digest of the exact pixels at 16 bits
/// per channel (chained 64-bit hashes: fast, not meant to resist forgery). The averages are exact
/// integer sums, so a print is the same bit for bit on every thread and run; identical pixels from
/// files of different formats give identical prints. The image is read a strip of rows at a time
/// and never copied whole.
class PixelGridFeaturePrinter final : public FeaturePrinter
{
public:
    /// Cells per side of the grid.
    static constexpr int GridSize = 32;
    /// The kind of the prints made here.
    static QString kind();

    [[nodiscard]] FeaturePrint featurePrint(const QImage &image) const override;
};
