#pragma once

#include "Platform/Bundle/Bundle.h"

#include <QImage>

/// The side of the share image, in points.
inline constexpr int shareImageSide = 1024;

/// A copy of `base` with `mark` on its bottom-left corner, drawn at `scale` device pixels per
/// point: first a white band at opacity 0.13 of exactly the mark's size in points, flush with
/// the left and bottom edges, then the mark tinted white over it. The mark keeps its own size in
/// points (its pixel size over its device pixel ratio): it is neither scaled to the base nor
/// centred. The result has the base's size in points (likewise) and `scale` as its device pixel
/// ratio, and is not opaque. A null mark leaves the base alone; a null or empty base gives a
/// null image.
[[nodiscard]] QImage watermarked(const QImage &base, const QImage &mark, qreal scale);

/// The flavour's large watermark as a template at its own size in points, drawn for `scale`;
/// null when the asset is missing.
[[nodiscard]] QImage shareWatermark(qreal scale, const Bundle &bundle = Bundle::main());

/// The image the share buttons send: `image` stretched to 1024 x 1024 points at scale 1, then
/// watermarked with the flavour's mark at `scale` (1024 x `scale` pixels a side). Null for a
/// null image.
[[nodiscard]] QImage shareImage(const QImage &image, qreal scale, const Bundle &bundle = Bundle::main());

/// The main screen's scale (device pixels per point); 1 without a screen.
[[nodiscard]] qreal mainScreenScale();
