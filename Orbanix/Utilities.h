#pragma once

#include "Platform/Bundle/Bundle.h"
#include "Platform/Cloud/DocumentCoder.h"
#include "Platform/Device/DeviceInfo.h"

#include <QImage>
#include <QSizeF>
#include <QUrl>

#include <optional>

namespace Orbanix {

/// The text value of `key` in the bundle's information dictionary; empty otherwise.
[[nodiscard]] QString infoString(const Bundle &bundle, const QString &key);

/// "<CFBundleName> <CFBundleShortVersionString> (<CFBundleVersion>)", missing entries empty.
[[nodiscard]] QString appInfo(const Bundle &bundle = Bundle::main());

/// A mail link to support: subject "<appName> Support", body with a fixed sentence, the app
/// info, OS version, device model and `userText`. Each part is percent-encoded on its own, so
/// "&", "=" or "?" inside a value never adds or changes mail fields. Absent when it cannot be built.
[[nodiscard]] std::optional<QUrl> supportMailURL(const QString &recipient, const QString &appName,
                                                 const QString &appInfo, const QString &userText,
                                                 const DeviceInfo &device = DeviceInfo::current());

/// How a decoded photo's pixels must be turned to stand upright.
enum class ImageOrientation {
    Up,
    Down,
    Left,
    Right,
    UpMirrored,
    DownMirrored,
    LeftMirrored,
    RightMirrored
};

/// The picture with upright pixel data; the image itself when already upright or when it cannot
/// be redrawn. Mirrored orientations other than UpMirrored get no extra flip.
[[nodiscard]] QImage fixedOrientation(const QImage &image, ImageOrientation orientation);

/// A new image of exactly `size` pixels (scale 1), the whole image stretched into it.
[[nodiscard]] QImage resizedImage(const QImage &image, QSizeF size);

/// A document decoder that converts snake_case document keys to camelCase.
[[nodiscard]] Cloud::DocumentDecoder snakeCaseDecoder();
/// A document encoder that converts camelCase keys to snake_case.
[[nodiscard]] Cloud::DocumentEncoder snakeCaseEncoder();

} // namespace Orbanix
