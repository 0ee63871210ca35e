// The start-up baseline of bench/startup.sh that shows what the app's Home shows, done the plainest
// way: plain QML (bench/PlainHome.qml) over Qt Quick alone, the same fonts and images, and the
// least C++ that draws what plain QML cannot (tinted icons, pictures with rounded corners).
// Timed like the app: the time from the launch to the first frame (FirstFrame.h), then quits.
//   plain_home [--dark] [IMAGE...]   --dark: Quovix's colours (Brivel's otherwise); IMAGE: the
//                                    cards' pictures, read on the image loader's thread as the
//                                    app reads its own (five cards; placeholders without them).

#include "FirstFrame.h"
#include "Platform/Device/LaunchClock.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickImageProvider>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// "image://icon/<asset>?tint=RRGGBB": one of the app's SVG assets at its own size in one colour.
class IconProvider : public QQuickImageProvider
{
public:
    IconProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {}

    QImage requestImage(const QString &id, QSize *size, const QSize &) override
    {
        const qsizetype query = id.indexOf(u'?');
        QSvgRenderer renderer(u":/icons/"_s + id.left(query) + u".svg"_s);
        QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), QColor(u'#' + QUrlQuery(id.mid(query + 1)).queryItemValue(u"tint"_s)));
        *size = image.size();
        return image;
    }
};

// "image://card/<percent-encoded path>?w=W&h=H&r=R": the picture cropped to fill W x H, its corners
// rounded by R.
class CardProvider : public QQuickImageProvider
{
public:
    CardProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {}

    QImage requestImage(const QString &id, QSize *size, const QSize &) override
    {
        const qsizetype query = id.indexOf(u'?');
        const QUrlQuery options(id.mid(query + 1));
        const QSize target(options.queryItemValue(u"w"_s).toInt(), options.queryItemValue(u"h"_s).toInt());
        QImageReader reader(QUrl::fromPercentEncoding(id.left(query).toUtf8()));
        const QImage picture = reader.read().scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QImage image(target, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const qreal radius = options.queryItemValue(u"r"_s).toDouble();
        shape.addRoundedRect(QRectF(image.rect()), radius, radius);
        painter.setClipPath(shape);
        painter.drawImage((target.width() - picture.width()) / 2, (target.height() - picture.height()) / 2, picture);
        *size = image.size();
        return image;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer started;
    started.start();
    const LaunchClock clock(started);
    QGuiApplication application(argc, argv);
    QStringList arguments = QGuiApplication::arguments().mid(1);
    const bool dark = arguments.removeAll(u"--dark"_s) > 0;
    QStringList pictures;
    for (const QString &path : arguments)
        pictures.append(QString::fromLatin1(QUrl::toPercentEncoding(path)));

    QString family;
    for (const char *face : {"Regular", "Medium", "Bold"}) {
        const int id = QFontDatabase::addApplicationFont(u":/fonts/SpaceGrotesk-"_s + QLatin1String(face) + u".ttf"_s);
        if (id >= 0 && family.isEmpty())
            family = QFontDatabase::applicationFontFamilies(id).value(0);
    }

    QQmlApplicationEngine engine;
    engine.addImageProvider(u"icon"_s, new IconProvider);
    engine.addImageProvider(u"card"_s, new CardProvider);
    engine.setInitialProperties({{u"dark"_s, dark}, {u"pictures"_s, pictures}, {u"family"_s, family}});
    engine.load(QUrl(u"qrc:/PlainHome/PlainHome.qml"_s));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    reportFirstFrame(window, clock);
    return QGuiApplication::exec();
}
