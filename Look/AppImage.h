#pragma once

#include "Platform/Bundle/Bundle.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

/// The app's named images, in this order. The app icon and the two watermarks are chosen by
/// flavour; every case but the three app icons is a template (only its shape counts, it takes
/// the colour of the place that shows it).
enum class AppImage {
    appIcon,
    appIconQuovix,
    appIconBrivel,
    close,
    options,
    arrowRight,
    arrowLeft,
    petIcon,
    heroIcon,
    historicIcon,
    homeIcon,
    checkmark,
    checkmarkCircleFill,
    checkmarkCircle,
    emptyList,
    paw,
    hero,
    pet,
    snapchat,
    tiktok,
    instagram,
    shareMore,
    watermark,
    watermarkSdxl,
};

/// Every case, in declaration order.
[[nodiscard]] const QList<AppImage> &allAppImages();

/// The case's name as written in code ("arrowLeft"); QML names images by it.
[[nodiscard]] QString toString(AppImage image);
[[nodiscard]] std::optional<AppImage> appImageFromString(const QString &text);

/// The asset the case stands for ("arrow_left"; "AppIconBrivel" for the app icon when the
/// bundle has the Brivel prefix, "AppIconQuovix" otherwise, also without an identifier).
[[nodiscard]] QString assetName(AppImage image, const Bundle &bundle = Bundle::main());

/// False for the three app icons, which keep their own colours.
[[nodiscard]] bool isTemplate(AppImage image);

/// The resource path of an asset (":/images/<asset>.svg").
[[nodiscard]] QString assetPath(const QString &assetName);

/// The image of a case, drawn at `size` (its own size when invalid; device pixels). A template
/// case given a `tint` is drawn in that colour (its opacity multiplied in); without a tint, and
/// for the app icons always, in the colours it was drawn in. An asset that cannot be found gives
/// a null (empty) image; never fails otherwise.
[[nodiscard]] QImage appImage(AppImage image, QSize size = {}, std::optional<QColor> tint = std::nullopt,
                              const Bundle &bundle = Bundle::main());

/// The image of an asset by name, as `appImage` draws it.
[[nodiscard]] QImage renderAsset(const QString &assetName, QSize size, std::optional<QColor> tint);

/// The size an asset was drawn at; invalid when it cannot be found.
[[nodiscard]] QSize assetSize(const QString &assetName);
