#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

/// The image encoded as PNG; absent when it has no PNG representation (a null or empty image,
/// or one the encoder cannot write).
[[nodiscard]] std::optional<QByteArray> pngData(const QImage &image);

/// True when `bytes` start with the PNG signature.
[[nodiscard]] bool isPngData(const QByteArray &bytes);
