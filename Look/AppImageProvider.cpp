/*
 * Turns an image request id into an AppImage case and an optional tint, fills in a missing side of
 * the requested size from the asset's own size, and renders through appImage. Any failure yields a
 * transparent image, so QML never gets a null one.
 */
#include "Look/AppImageProvider.h"

#include "Look/AppImage.h"
#include "Look/LookLog.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

AppImageProvider::AppImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage AppImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // With no '?', the index is -1 and left(-1) keeps the whole id as the name.
    const qsizetype query = id.indexOf(u'?');
    const QString name = id.left(query);
    std::optional<QColor> tint;
    if (query >= 0) {
        QString value = QUrlQuery(id.mid(query + 1)).queryItemValue(u"tint"_s, QUrl::FullyDecoded);
        // The tint arrives without '#' (as Look::imageSource writes it), so one is added before
        // parsing; an unparsable value leaves the image untinted.
        if (!value.startsWith(u'#'))
            value.prepend(u'#');
        if (const QColor color = QColor::fromString(value); color.isValid())
            tint = color;
    }
    QImage image;
    if (const auto which = appImageFromString(name)) {
        QSize target = requestedSize;
        const QSize natural = assetSize(assetName(*which));
        // With an asset of 24x12, a request of 48x0 becomes 48x24; an invalid asset size leaves
        // the request as given.
        if (natural.isValid()) {
            // A requested size with one side 0 keeps the asset's aspect ratio.
            if (target.width() > 0 && target.height() <= 0)
                target.setHeight(qRound(qreal(natural.height()) * target.width() / natural.width()));
            else if (target.height() > 0 && target.width() <= 0)
                target.setWidth(qRound(qreal(natural.width()) * target.height() / natural.height()));
        }
        image = appImage(*which, target, tint);
    } else {
        qCWarning(lcLook) << "no image named" << name;
    }
    if (image.isNull()) {
        // A request such as 48x0 counts as empty here, so this fallback is then 1x1.
        image = QImage(requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(1, 1),
                       QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    if (size)
        *size = image.size();
    return image;
}
