/*
 * Small free helpers without shared state: reading bundle info strings, building a support mail
 * link, turning a decoded image upright, stretching it to a size, and making document coders that
 * map snake_case keys.
 */
#include "Orbanix/Utilities.h"

#include <QPainter>
#include <QTransform>

using namespace Qt::StringLiterals;

namespace Orbanix {

QString infoString(const Bundle &bundle, const QString &key) { return bundle.infoString(key); }

QString appInfo(const Bundle &bundle)
{
    return u"%1 %2 (%3)"_s.arg(infoString(bundle, u"CFBundleName"_s),
                               infoString(bundle, u"CFBundleShortVersionString"_s),
                               infoString(bundle, u"CFBundleVersion"_s));
}

namespace {

// Characters of a URL query that pass unescaped, less the ones that shape mail fields.
constexpr char valueSafe[] = "!$'()*+,-./:;@_~";

// Letters, digits and "-._~" pass unescaped, and so do the listed characters; everything else is
// escaped, so "&", "=", "?" and "#" in a value become %26, %3D, %3F and %23.
QByteArray encodeValue(const QString &text)
{
    return QUrl::toPercentEncoding(text, QByteArray(valueSafe));
}

} // namespace

std::optional<QUrl> supportMailURL(const QString &recipient, const QString &appName, const QString &appInfo,
                                   const QString &userText, const DeviceInfo &device)
{
    const QString subject = appName + u" Support"_s;
    // For example, app info "App 1.0 (5)", system "17.4", model "ModelX" and text "crash" give
    // "App 1.0 (5) | 17.4 | ModelX | crash".
    const QString details = appInfo + u" | "_s + device.systemVersion + u" | "_s + device.model + u" | "_s + userText;
    const QString body = u"Please explain what your are experiencing\n"_s + details;
    const QByteArray link = "mailto:" + encodeValue(recipient) + "?subject=" + encodeValue(subject)
        + "&body=" + encodeValue(body);
    // Strict mode rejects malformed percent sequences, so an unusable link yields no URL instead
    // of a broken one.
    const QUrl url = QUrl::fromEncoded(link, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QImage fixedOrientation(const QImage &image, ImageOrientation orientation)
{
    if (orientation == ImageOrientation::Up || image.isNull())
        return image;
    QTransform transform;
    switch (orientation) {
    case ImageOrientation::Down:
    // QTransform rotates clockwise in Qt's y-down coordinates, and QImage::transformed recentres
    // the result, so no translation is needed.
    case ImageOrientation::DownMirrored: transform.rotate(180); break;
    case ImageOrientation::Left:
    case ImageOrientation::LeftMirrored: transform.rotate(270); break;
    case ImageOrientation::Right:
    case ImageOrientation::RightMirrored: transform.rotate(90); break;
    case ImageOrientation::UpMirrored: transform.scale(-1, 1); break;
    case ImageOrientation::Up: break;
    }
    const QImage upright = image.transformed(transform);
    return upright.isNull() ? image : upright;
}

QImage resizedImage(const QImage &image, QSizeF size)
{
    // Fractional sizes are truncated: 99.7 by 50.2 gives a 99 by 50 bitmap, while the picture is
    // drawn into the unrounded rectangle.
    const QSize pixels(int(size.width()), int(size.height()));
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    // A zero or negative size gives a null image, which is returned as is.
    if (result.isNull())
        return result;
    // A freshly constructed QImage holds uninitialised pixels, so it is cleared first; otherwise
    // transparent areas of the source would show leftover memory.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    return result;
}

Cloud::DocumentDecoder snakeCaseDecoder() { return Cloud::DocumentDecoder(Cloud::KeyStrategy::ConvertSnakeCase); }

Cloud::DocumentEncoder snakeCaseEncoder() { return Cloud::DocumentEncoder(Cloud::KeyStrategy::ConvertSnakeCase); }

} // namespace Orbanix
