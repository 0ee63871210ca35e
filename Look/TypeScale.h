#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

/// The font-and-size pairs of the screens by name, read from QML as `Look.type.<name>`: each a
/// Space Grotesk face at a size in points.
class TypeScale : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read as Look.type.")
    /// SpaceGrotesk-Bold 53: the welcome title.
    Q_PROPERTY(QFont display READ display CONSTANT)
    /// SpaceGrotesk-Bold 31: screen headings and the navigation bar's titles.
    Q_PROPERTY(QFont largeTitle READ largeTitle CONSTANT)
    /// SpaceGrotesk-Bold 28: the onboarding's step titles.
    Q_PROPERTY(QFont title READ title CONSTANT)
    /// SpaceGrotesk-Bold 25: an album's name on its details.
    Q_PROPERTY(QFont title2 READ title2 CONSTANT)
    /// SpaceGrotesk-Bold 21: card and section titles.
    Q_PROPERTY(QFont title3 READ title3 CONSTANT)
    /// SpaceGrotesk-Bold 20: a status panel's title.
    Q_PROPERTY(QFont statusTitle READ statusTitle CONSTANT)
    /// SpaceGrotesk-Bold 17: names, steps and emphasised labels.
    Q_PROPERTY(QFont headline READ headline CONSTANT)
    /// SpaceGrotesk-Bold 16: a notification banner's title.
    Q_PROPERTY(QFont bannerTitle READ bannerTitle CONSTANT)
    /// SpaceGrotesk-Medium 21: an empty list's title.
    Q_PROPERTY(QFont subtitle READ subtitle CONSTANT)
    /// SpaceGrotesk-Medium 18: button labels and the Home title.
    Q_PROPERTY(QFont button READ button CONSTANT)
    /// SpaceGrotesk-Medium 17: dates, steps and links in a line of their own.
    Q_PROPERTY(QFont callout READ callout CONSTANT)
    /// SpaceGrotesk-Medium 15: messages under a title.
    Q_PROPERTY(QFont subheadline READ subheadline CONSTANT)
    /// SpaceGrotesk-Regular 17: running text.
    Q_PROPERTY(QFont body READ body CONSTANT)
    /// SpaceGrotesk-Regular 15: badges, counts and banner texts.
    Q_PROPERTY(QFont caption READ caption CONSTANT)
    /// SpaceGrotesk-Regular 14: text links.
    Q_PROPERTY(QFont link READ link CONSTANT)
    /// SpaceGrotesk-Regular 13: the smallest labels.
    Q_PROPERTY(QFont footnote READ footnote CONSTANT)

public:
    explicit TypeScale(QObject *parent = nullptr);

    [[nodiscard]] static QFont display();
    [[nodiscard]] static QFont largeTitle();
    [[nodiscard]] static QFont title();
    [[nodiscard]] static QFont title2();
    [[nodiscard]] static QFont title3();
    [[nodiscard]] static QFont statusTitle();
    [[nodiscard]] static QFont headline();
    [[nodiscard]] static QFont bannerTitle();
    [[nodiscard]] static QFont subtitle();
    [[nodiscard]] static QFont button();
    [[nodiscard]] static QFont callout();
    [[nodiscard]] static QFont subheadline();
    [[nodiscard]] static QFont body();
    [[nodiscard]] static QFont caption();
    [[nodiscard]] static QFont link();
    [[nodiscard]] static QFont footnote();
};
