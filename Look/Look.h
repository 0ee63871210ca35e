#pragma once

#include "Core/Flavour/Flavour.h"
#include "Core/Flavour/FlavourColors.h"
#include "Look/TypeScale.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

/// The running flavour's look for QML: the shared colours (FlavourColors), the faces by name, the button-style
/// colours and the image sources. The flavour is read once, when the singleton is made; making
/// it also installs the app's image provider in its engine.
class Look : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// True in the Quovix flavour; for what differs by flavour beyond the colours (image names).
    Q_PROPERTY(bool quovix READ quovix CONSTANT)
    /// The image case of the flavour's subject, for empty lists: "hero", or "pet".
    Q_PROPERTY(QString subjectImage READ subjectImage CONSTANT)
    /// The icon of the onboarding's welcome: "hero", or "paw".
    Q_PROPERTY(QString welcomeIcon READ welcomeIcon CONSTANT)
    /// "dark" in the Quovix flavour, "light" in the Brivel flavour.
    Q_PROPERTY(QString colorScheme READ colorScheme CONSTANT)
    /// The scene's accent colour: black, or 40/18/1.
    Q_PROPERTY(QColor accentColor READ accentColor CONSTANT)
    /// Text and template icons of the screens: white, or 40/18/1.
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)
    /// Cards, badges and panels: 32/31/32, or white at opacity 0.3.
    Q_PROPERTY(QColor cardColor READ cardColor CONSTANT)
    /// The album card and the theme card's information row: 32/31/32, or 40/18/1.
    Q_PROPERTY(QColor solidCardColor READ solidCardColor CONSTANT)
    /// The accent fill: 218/3/71, or 255/156/83.
    Q_PROPERTY(QColor accentFill READ accentFill CONSTANT)
    /// Arrow discs, thumbnail outlines, step titles, number circles: 218/3/71, or 252/255/97.
    Q_PROPERTY(QColor highlightColor READ highlightColor CONSTANT)
    /// Dark panels under white texts (the album-name row, the notice panel): black, or 40/18/1.
    Q_PROPERTY(QColor panelColor READ panelColor CONSTANT)
    /// The veil over the tab bar's blur: dark grey at opacity 0.55, or white at opacity 0.45.
    Q_PROPERTY(QColor tabBarVeilColor READ tabBarVeilColor CONSTANT)
    /// The icons of the tabs not selected: black, or 40/18/1.
    Q_PROPERTY(QColor tabIconColor READ tabIconColor CONSTANT)
    /// The selected tab's icon, on its white disc: 218/3/71, or 255/156/83.
    Q_PROPERTY(QColor selectedTabIconColor READ selectedTabIconColor CONSTANT)
    /// The fill of an in-app notification banner: near-black, or white, both at opacity 0.95.
    Q_PROPERTY(QColor bannerFillColor READ bannerFillColor CONSTANT)
    /// The failure red of both flavours, 212/45/45.
    Q_PROPERTY(QColor failureColor READ failureColor CONSTANT)
    /// Secondary status labels and plain spinners: the system gray, 142/142/147, in both flavours.
    Q_PROPERTY(QColor grayColor READ grayColor CONSTANT)
    /// The background gradient's top colour.
    Q_PROPERTY(QColor backgroundTop READ backgroundTop CONSTANT)
    /// The background gradient's bottom colour.
    Q_PROPERTY(QColor backgroundBottom READ backgroundBottom CONSTANT)
    /// The screens' font-and-size pairs by name (`Look.type.largeTitle`).
    Q_PROPERTY(TypeScale *type READ type CONSTANT)
    /// The family of the app's typeface (Space Grotesk, or the default sans font).
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    explicit Look(Flavour flavour, QObject *parent = nullptr);
    static Look *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] Flavour flavour() const { return m_flavour; }
    [[nodiscard]] bool quovix() const { return m_flavour == Flavour::Quovix; }
    [[nodiscard]] QString subjectImage() const;
    [[nodiscard]] QString welcomeIcon() const;
    [[nodiscard]] QString colorScheme() const;
    [[nodiscard]] QColor accentColor() const;
    [[nodiscard]] QColor textColor() const;
    [[nodiscard]] QColor cardColor() const;
    [[nodiscard]] QColor solidCardColor() const;
    [[nodiscard]] QColor accentFill() const;
    [[nodiscard]] QColor highlightColor() const;
    [[nodiscard]] QColor panelColor() const;
    [[nodiscard]] QColor tabBarVeilColor() const;
    [[nodiscard]] QColor tabIconColor() const;
    [[nodiscard]] QColor selectedTabIconColor() const;
    [[nodiscard]] QColor bannerFillColor() const;
    [[nodiscard]] QColor failureColor() const;
    [[nodiscard]] QColor grayColor() const;
    [[nodiscard]] QColor backgroundTop() const;
    [[nodiscard]] QColor backgroundBottom() const;
    [[nodiscard]] QString fontFamily() const;
    [[nodiscard]] TypeScale *type() const { return m_type; }

    /// The face `name` ("SpaceGrotesk-Bold") at `size` points.
    Q_INVOKABLE QFont font(const QString &name, qreal size) const;

    /// Colours of PrimaryButton for a scheme ("primary" ... "alert"; unknown: "primary").
    Q_INVOKABLE QColor primaryFill(const QString &scheme, bool pressed) const;
    Q_INVOKABLE QColor primaryLabel(const QString &scheme) const;
    Q_INVOKABLE QColor primaryBorder(const QString &scheme) const;
    Q_INVOKABLE qreal primaryBorderWidth(const QString &scheme) const;

    /// Source of an image case ("arrowLeft") for an Image. `renderingMode` "template" draws the
    /// shape in `color`, "original" in its own colours, "automatic" (or empty) as the case is
    /// declared. App icons always keep their colours.
    Q_INVOKABLE QUrl imageSource(const QString &name, const QColor &color, const QString &renderingMode = {}) const;
    /// True for the template cases.
    Q_INVOKABLE bool isTemplateImage(const QString &name) const;
    /// An image case's own size in points; invalid when the case or its asset is missing.
    Q_INVOKABLE QSize imageSize(const QString &name) const;

    /// Installs the image provider in `engine` unless it has one.
    static void installImageProvider(QQmlEngine *engine);

private:
    [[nodiscard]] const FlavourColors &colors() const;

    Flavour m_flavour;
    TypeScale *m_type;
    /// Asset sizes read so far: each SVG is parsed once.
    mutable QHash<QString, QSize> m_imageSizes;
};
