/*
 * Backs the QML singleton Look. create() installs the image provider, registers the fonts and
 * fixes the flavour. The colour properties then read that flavour's FlavourColors, and the button
 * methods map a scheme name to PrimaryButtonStyle. Image sources are built as provider URLs whose
 * tint query AppImageProvider parses back.
 */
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
    // Unknown or misspelled scheme names, such as "Primary", fall back to the primary scheme
    // rather than failing.
    return PrimaryButtonStyle::schemeFromString(text).value_or(PrimaryButtonStyle::Scheme::primary);
}
} // namespace

Look::Look(Flavour flavour, QObject *parent)
    : QObject(parent)
    , m_flavour(flavour)
    , m_type(new TypeScale(this))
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
    // The provider id is held as a UTF-16 literal and converted to a QString for the engine calls.
    const QString id = QStringView(AppImageProvider::providerId).toString();
    // Checking first keeps a second call for the same engine from adding the id again; a null
    // engine is skipped.
    if (engine && !engine->imageProvider(id))
        engine->addImageProvider(id, new AppImageProvider);
}

const FlavourColors &Look::colors() const { return FlavourColors::of(m_flavour); }

QString Look::subjectImage() const { return quovix() ? u"hero"_s : u"pet"_s; }
QString Look::welcomeIcon() const { return quovix() ? u"hero"_s : u"paw"_s; }
QString Look::colorScheme() const { return quovix() ? u"dark"_s : u"light"_s; }
QColor Look::accentColor() const { return colors().accent; }
QColor Look::textColor() const { return colors().text; }
QColor Look::cardColor() const { return colors().card; }
QColor Look::solidCardColor() const { return colors().solidCard; }
QColor Look::accentFill() const { return colors().accentFill; }
QColor Look::highlightColor() const { return colors().highlight; }
QColor Look::panelColor() const { return colors().panel; }
QColor Look::tabBarVeilColor() const { return colors().tabBarVeil; }
QColor Look::tabIconColor() const { return colors().tabIcon; }
QColor Look::selectedTabIconColor() const { return colors().selectedTabIcon; }
QColor Look::bannerFillColor() const { return colors().bannerFill; }
QColor Look::failureColor() const { return FlavourColors::failure(); }
QColor Look::grayColor() const { return FlavourColors::gray(); }
QColor Look::backgroundTop() const { return appBackgroundGradientStops(m_flavour).constFirst().second; }
QColor Look::backgroundBottom() const { return appBackgroundGradientStops(m_flavour).constLast().second; }
// After the first call, registerFaces only returns the family chosen then.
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
    // Sizes are cached by name, invalid ones included, so an unknown case is looked up once.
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
    // An explicit "template" always tints and "original" never does; any other mode follows the
    // case's own template flag.
    const bool tinted = renderingMode == u"template"
        || (renderingMode != u"original" && isTemplateImage(name));
    QString url = u"image://"_s + QStringView(AppImageProvider::providerId).toString() + u'/' + name;
    if (tinted && color.isValid())
        url += u"?tint="_s + color.name(QColor::HexArgb).mid(1);
    return QUrl(url);
}
