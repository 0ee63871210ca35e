/*
 * Maps each AppImage case to a code name and an SVG asset through one table, and draws those
 * assets from the resource tree. The table is indexed by enum value and serves name lookups and
 * the default asset choice, while assetName() overrides the three flavour-chosen cases. appImage()
 * chains assetName(), isTemplate() and renderAsset(); renderAsset() renders the SVG into a
 * transparent image and, for a template, recolours what it covers.
 */
#include "Look/AppImage.h"

#include "Core/Flavour/Flavour.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace {

// One row per case: the enum value, its name as written in code, and its asset name without folder
// or extension.
struct Entry
{
    AppImage image;
    const char16_t *name;
    const char16_t *asset;
};

// The flavour-chosen cases carry their Quovix asset here; assetName() picks the other one.
constexpr Entry entries[] = {
    {AppImage::appIcon, u"appIcon", u"AppIconQuovix"},
    {AppImage::appIconQuovix, u"appIconQuovix", u"AppIconQuovix"},
    {AppImage::appIconBrivel, u"appIconBrivel", u"AppIconBrivel"},
    {AppImage::close, u"close", u"close"},
    {AppImage::options, u"options", u"options"},
    {AppImage::arrowRight, u"arrowRight", u"arrow_right"},
    {AppImage::arrowLeft, u"arrowLeft", u"arrow_left"},
    {AppImage::petIcon, u"petIcon", u"pet_icon"},
    {AppImage::heroIcon, u"heroIcon", u"hero_icon"},
    {AppImage::historicIcon, u"historicIcon", u"historic_icon"},
    {AppImage::homeIcon, u"homeIcon", u"home_icon"},
    {AppImage::checkmark, u"checkmark", u"checkmark"},
    {AppImage::checkmarkCircleFill, u"checkmarkCircleFill", u"checkmark.circle.fill"},
    {AppImage::checkmarkCircle, u"checkmarkCircle", u"checkmark.circle"},
    {AppImage::emptyList, u"emptyList", u"empty_list"},
    {AppImage::paw, u"paw", u"paw"},
    {AppImage::hero, u"hero", u"hero"},
    {AppImage::pet, u"pet", u"pet"},
    {AppImage::snapchat, u"snapchat", u"snapchat"},
    {AppImage::tiktok, u"tiktok", u"tiktok"},
    {AppImage::instagram, u"instagram", u"instagram"},
    {AppImage::shareMore, u"shareMore", u"share_more"},
    {AppImage::watermark, u"watermark", u"watermark_quovix"},
    {AppImage::watermarkSdxl, u"watermarkSdxl", u"watermark_quovix_sdxl"},
};

// This is a plain index by the enum's value, so the table must list the cases in declaration
// order; AppImage::close, value 3, reads the fourth row.
const Entry &entry(AppImage image)
{
    return entries[static_cast<int>(image)];
}

// Copies a null-terminated UTF-16 literal into a new QString.
QString text(const char16_t *value) { return QStringView(value).toString(); }

} // namespace

const QList<AppImage> &allAppImages()
{
    // The list is built once on first use from the table, and C++ makes this static's
    // initialisation run once even across threads.
    static const QList<AppImage> list = [] {
        QList<AppImage> result;
        for (const Entry &e : entries)
            result.append(e.image);
        return result;
    }();
    return list;
}

QString toString(AppImage image)
{
    return text(entry(image).name);
}

std::optional<AppImage> appImageFromString(const QString &value)
{
    // A linear, case-sensitive search over the code names; "ArrowLeft" or any unknown name gives
    // nullopt.
    for (const Entry &e : entries) {
        if (value == QStringView(e.name))
            return e.image;
    }
    return std::nullopt;
}

QString assetName(AppImage image, const Bundle &bundle)
{
    // Any bundle that isQuovixFlavour does not accept gets the other asset for the three
    // flavour-chosen cases.
    const bool brivel = !isQuovixFlavour(bundle);
    switch (image) {
    case AppImage::appIcon: return brivel ? u"AppIconBrivel"_s : u"AppIconQuovix"_s;
    case AppImage::watermark: return brivel ? u"watermark_lormant"_s : u"watermark_quovix"_s;
    case AppImage::watermarkSdxl: return brivel ? u"watermark_lormant_sdxl"_s : u"watermark_quovix_sdxl"_s;
    // Every other case, including appIconQuovix and appIconBrivel, uses its table asset whatever
    // the flavour.
    default: return text(entry(image).asset);
    }
}

bool isTemplate(AppImage image)
{
    // Exactly the three app-icon cases keep their own colours; every other case is treated as a
    // template.
    return image != AppImage::appIcon && image != AppImage::appIconQuovix && image != AppImage::appIconBrivel;
}

QString assetPath(const QString &name)
{
    return u":/images/"_s + name + u".svg"_s;
}

// Parses the SVG only to read its default size; a missing or unparsable asset gives QSize(), which
// is invalid.
QSize assetSize(const QString &name)
{
    const QString path = assetPath(name);
    if (!QFile::exists(path))
        return {};
    QSvgRenderer renderer(path);
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}

QImage renderAsset(const QString &name, QSize size, std::optional<QColor> tint)
{
    const QString path = assetPath(name);
    if (!QFile::exists(path))
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    // A default QSize(), or one with a zero side such as 0 x 40, falls back to the asset's own
    // size.
    if (!size.isValid() || size.isEmpty())
        size = renderer.defaultSize();
    // An asset whose own size is empty gives a null image instead of a zero-sized one.
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image is cleared first because a new QImage's pixels are uninitialised, so areas the SVG
    // leaves untouched stay transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The SVG is drawn into the whole image rectangle in device pixels; a 24 x 24 asset asked for
    // at 48 x 48 fills all 48 x 48.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    if (tint) {
        // Only the shape counts: every pixel takes the tint, keeping its coverage.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), *tint);
    }
    // The painter is ended before the image is returned, so no painter is still active on it.
    painter.end();
    return image;
}

QImage appImage(AppImage image, QSize size, std::optional<QColor> tint, const Bundle &bundle)
{
    // A tint given for a non-template case is dropped, so the app icons always keep their own
    // colours.
    return renderAsset(assetName(image, bundle), size, isTemplate(image) ? tint : std::nullopt);
}
