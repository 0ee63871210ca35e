#include "Look/Look.h"

#include "Look/AppBackgroundGradient.h"
#include "Look/AppImage.h"
#include "Look/AppImageProvider.h"
#include "Look/FontBook.h"
#include "Look/PrimaryButtonStyle.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace {
PrimaryButtonStyle::Scheme scheme(const QString &text)
{
    return PrimaryButtonStyle::schemeFromString(text).value_or(PrimaryButtonStyle::Scheme::primary);
}
QColor rgb(int r, int g, int b, qreal a = 1) { return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, float(a)); }
} // namespace

Look::Look(Flavour flavour, QObject *parent)
    : QObject(parent)
    , m_flavour(flavour)
{
}

Look *Look::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    installImageProvider(qmlEngine);
    FontBook::registerFaces();
    return new Look(isQuovixFlavour() ? Flavour::Quovix : Flavour::Brivel);
}

void Look::installImageProvider(QQmlEngine *engine)
{
    const QString id = QStringView(AppImageProvider::providerId).toString();
    if (engine && !engine->imageProvider(id))
        engine->addImageProvider(id, new AppImageProvider);
}

QString Look::subjectImage() const { return quovix() ? u"hero"_s : u"pet"_s; }
QString Look::colorScheme() const { return quovix() ? u"dark"_s : u"light"_s; }
QColor Look::accentColor() const { return quovix() ? QColor(Qt::black) : rgb(40, 18, 1); }
QColor Look::textColor() const { return quovix() ? QColor(Qt::white) : rgb(40, 18, 1); }
QColor Look::cardColor() const { return quovix() ? rgb(32, 31, 32) : rgb(255, 255, 255, 0.3); }
QColor Look::solidCardColor() const { return quovix() ? rgb(32, 31, 32) : rgb(40, 18, 1); }
QColor Look::accentFill() const { return quovix() ? rgb(218, 3, 71) : rgb(255, 156, 83); }
QColor Look::highlightColor() const { return quovix() ? rgb(218, 3, 71) : rgb(252, 255, 97); }
QColor Look::panelColor() const { return quovix() ? QColor(Qt::black) : rgb(40, 18, 1); }
QColor Look::tabBarVeilColor() const
{
    return quovix() ? QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.55f) : QColor::fromRgbF(1, 1, 1, 0.45f);
}
QColor Look::tabIconColor() const { return quovix() ? QColor(Qt::black) : rgb(40, 18, 1); }
QColor Look::selectedTabIconColor() const { return quovix() ? rgb(218, 3, 71) : rgb(255, 156, 83); }
QColor Look::bannerFillColor() const
{
    return quovix() ? QColor::fromRgbF(0.17f, 0.17f, 0.18f, 0.95f) : QColor::fromRgbF(1, 1, 1, 0.95f);
}
QColor Look::failureColor() const { return rgb(212, 45, 45); }
QColor Look::grayColor() const { return rgb(142, 142, 147); }
QColor Look::backgroundTop() const { return appBackgroundGradientStops(m_flavour).constFirst().second; }
QColor Look::backgroundBottom() const { return appBackgroundGradientStops(m_flavour).constLast().second; }
QString Look::fontFamily() const { return FontBook::registerFaces(); }

QFont Look::font(const QString &name, qreal size) const
{
    return FontBook::font(name, size);
}

QColor Look::primaryFill(const QString &name, bool pressed) const
{
    return pressed ? PrimaryButtonStyle::pressedBackgroundColor(scheme(name), m_flavour)
                   : PrimaryButtonStyle::backgroundColor(scheme(name), m_flavour);
}

QColor Look::primaryLabel(const QString &name) const
{
    return PrimaryButtonStyle::labelColor(scheme(name), m_flavour);
}

QColor Look::primaryBorder(const QString &name) const
{
    return PrimaryButtonStyle::borderColor(scheme(name), m_flavour);
}

qreal Look::primaryBorderWidth(const QString &name) const
{
    return PrimaryButtonStyle::borderWidth(scheme(name), m_flavour);
}

bool Look::isTemplateImage(const QString &name) const
{
    const auto image = appImageFromString(name);
    return image && isTemplate(*image);
}

QSize Look::imageSize(const QString &name) const
{
    const auto cached = m_imageSizes.constFind(name);
    if (cached != m_imageSizes.cend())
        return *cached;
    const auto image = appImageFromString(name);
    const QSize size = image ? assetSize(assetName(*image)) : QSize();
    m_imageSizes.insert(name, size);
    return size;
}

QUrl Look::imageSource(const QString &name, const QColor &color, const QString &renderingMode) const
{
    const bool tinted = renderingMode == u"template"
                        || (renderingMode != u"original" && isTemplateImage(name));
    QString url = u"image://"_s + QStringView(AppImageProvider::providerId).toString() + u'/' + name;
    if (tinted && color.isValid())
        url += u"?tint="_s + color.name(QColor::HexArgb).mid(1);
    return QUrl(url);
}
