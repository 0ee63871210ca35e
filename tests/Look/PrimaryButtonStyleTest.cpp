/*
 * Checks the shell's colour tables: PrimaryButtonStyle's fill, label, border and border width for
 * each scheme and flavour, and its pressed fill. It also checks Look's colour properties as QML
 * reads them, plus the navigation bar foreground and the background gradient. Colours are compared
 * with same, a per-channel tolerance, because the expected values are built through float
 * conversions.
 */
#include "Look/AppBackgroundGradient.h"
#include "Look/Look.h"
#include "Look/NavigationBarTheme.h"
#include "Look/PrimaryButtonStyle.h"

#include <QMetaProperty>
#include <QTest>

using Scheme = PrimaryButtonStyle::Scheme;

namespace {
// Builds a colour from 0–255 channels and an alpha from 0 to 1; for example, rgb(255, 255, 255,
// 0.3) is white at 30% opacity.
QColor rgb(int r, int g, int b, qreal a = 1) { return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, float(a)); }
// Compares all four channels as floats within 0.001, so colours reached by different float paths
// still match.
bool same(const QColor &a, const QColor &b)
{
    return qAbs(a.redF() - b.redF()) < 1e-3 && qAbs(a.greenF() - b.greenF()) < 1e-3
        && qAbs(a.blueF() - b.blueF()) < 1e-3 && qAbs(a.alphaF() - b.alphaF()) < 1e-3;
}
} // namespace

class PrimaryButtonStyleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void colours_data()
    {
        QTest::addColumn<Scheme>("scheme");
        QTest::addColumn<Flavour>("flavour");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("label");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<qreal>("width");
        // For Quovix, primary, secondary and tertiary share the red fill, white label and a 4-wide
        // near-black border. Clear has no fill and no border, and alert uses the same failure red
        // in both flavours with no border.
        const QColor red = rgb(218, 3, 71), brown = rgb(40, 18, 1), near = rgb(32, 31, 32);
        const QColor translucent = rgb(255, 255, 255, 0.3), white = Qt::white, clear = Qt::transparent;
        const QColor failure = rgb(212, 45, 45);
        QTest::newRow("quovix primary") << Scheme::primary << Flavour::Quovix << red << white << near << 4.0;
        QTest::newRow("quovix secondary") << Scheme::secondary << Flavour::Quovix << red << white << near << 4.0;
        QTest::newRow("quovix tertiary") << Scheme::tertiary << Flavour::Quovix << red << white << near << 4.0;
        QTest::newRow("quovix clear") << Scheme::clear << Flavour::Quovix << clear << white << clear << 0.0;
        QTest::newRow("quovix alert") << Scheme::alert << Flavour::Quovix << failure << white << clear << 0.0;
        // Brivel's three filled schemes differ in fill and label but share a translucent white
        // border.
        QTest::newRow("brivel primary") << Scheme::primary << Flavour::Brivel << rgb(255, 156, 83) << brown << translucent << 4.0;
        QTest::newRow("brivel secondary") << Scheme::secondary << Flavour::Brivel << rgb(252, 255, 97) << brown << translucent << 4.0;
        QTest::newRow("brivel tertiary") << Scheme::tertiary << Flavour::Brivel << brown << white << translucent << 4.0;
        QTest::newRow("brivel clear") << Scheme::clear << Flavour::Brivel << clear << white << clear << 0.0;
        QTest::newRow("brivel alert") << Scheme::alert << Flavour::Brivel << failure << white << clear << 0.0;
    }
    void colours()
    {
        QFETCH(Scheme, scheme);
        QFETCH(Flavour, flavour);
        QFETCH(QColor, fill);
        QFETCH(QColor, label);
        QFETCH(QColor, border);
        QFETCH(qreal, width);
        QVERIFY2(same(PrimaryButtonStyle::backgroundColor(scheme, flavour), fill),
                 qPrintable(PrimaryButtonStyle::backgroundColor(scheme, flavour).name(QColor::HexArgb)));
        QVERIFY(same(PrimaryButtonStyle::labelColor(scheme, flavour), label));
        QVERIFY(same(PrimaryButtonStyle::borderColor(scheme, flavour), border));
        QCOMPARE(PrimaryButtonStyle::borderWidth(scheme, flavour), width);
        // Scheme names round-trip through toString and schemeFromString.
        QVERIFY(PrimaryButtonStyle::schemeFromString(PrimaryButtonStyle::toString(scheme)) == scheme);
    }

    void pressingDarkensTheFillOnly()
    {
        // Pressing subtracts 0.2 from each colour channel. Red becomes about 0.855 − 0.2 = 0.655,
        // green (3/255 − 0.2) is clamped to 0, and blue becomes 71/255 − 0.2.
        const QColor pressed = PrimaryButtonStyle::pressedBackgroundColor(Scheme::primary, Flavour::Quovix);
        QVERIFY(same(pressed, QColor::fromRgbF(218 / 255.0f - 0.2f, 0, 71 / 255.0f - 0.2f)));
        // A transparent fill stays invisible when pressed.
        QCOMPARE(PrimaryButtonStyle::pressedBackgroundColor(Scheme::clear, Flavour::Brivel).alphaF(), 0.0f);
        // The opacity is kept.
        QCOMPARE(PrimaryButtonStyle::brightened(rgb(255, 255, 255, 0.3), -0.2).alphaF(), rgb(255, 255, 255, 0.3).alphaF());
        // Scheme names are matched exactly, so the capitalised form gives an empty result.
        QVERIFY(!PrimaryButtonStyle::schemeFromString(QStringLiteral("Primary")));
    }

    // The shell's colours, read the way QML reads them: as constant properties of Look.
    void lookColours_data()
    {
        // The token is kept as a QByteArray because indexOfProperty takes the property name as a
        // char string.
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<Flavour>("flavour");
        QTest::addColumn<QColor>("colour");
        const QColor red = rgb(218, 3, 71), orange = rgb(255, 156, 83), brown = rgb(40, 18, 1);
        const QColor white = Qt::white, black = Qt::black;
        // Each row gives a Look property name with its Quovix and Brivel colour; the loop below
        // adds two test rows per token, named like "quovix accentColor".
        const struct
        {
            const char *token;
            QColor quovix;
            QColor brivel;
        } rows[] = {
            {"accentColor", black, brown},
            {"textColor", white, brown},
            {"cardColor", rgb(32, 31, 32), rgb(255, 255, 255, 0.3)},
            {"highlightColor", red, rgb(252, 255, 97)},
            {"panelColor", black, brown},
            {"tabBarVeilColor", QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.55f), QColor::fromRgbF(1, 1, 1, 0.45f)},
            {"tabIconColor", black, brown},
            {"selectedTabIconColor", red, orange},
            {"bannerFillColor", QColor::fromRgbF(0.17f, 0.17f, 0.18f, 0.95f), QColor::fromRgbF(1, 1, 1, 0.95f)},
        };
        for (const auto &row : rows) {
            QTest::addRow("quovix %s", row.token) << QByteArray(row.token) << Flavour::Quovix << row.quovix;
            QTest::addRow("brivel %s", row.token) << QByteArray(row.token) << Flavour::Brivel << row.brivel;
        }
    }
    void lookColours()
    {
        QFETCH(QByteArray, token);
        QFETCH(Flavour, flavour);
        QFETCH(QColor, colour);
        const Look look(flavour);
        const QMetaProperty property = Look::staticMetaObject.property(Look::staticMetaObject.indexOfProperty(token));
        // A missing name gives an invalid property, so a renamed token fails here with its name
        // printed.
        QVERIFY2(property.isValid() && property.isConstant(), token.constData());
        const QColor value = property.read(&look).value<QColor>();
        QVERIFY2(same(value, colour), qPrintable(value.name(QColor::HexArgb)));
    }

    void barAndBackground()
    {
        // Quovix titles are drawn white over its black background, Brivel's dark brown.
        QCOMPARE(NavigationBarTheme::foregroundColor(Flavour::Quovix), QColor(Qt::white));
        QCOMPARE(NavigationBarTheme::foregroundColor(Flavour::Brivel), QColor(40, 18, 1));
        const QGradientStops quovix = appBackgroundGradientStops(Flavour::Quovix);
        // The Quovix gradient is solid black: every stop is black, however many there are.
        QVERIFY(std::all_of(quovix.cbegin(), quovix.cend(), [](const QGradientStop &s) { return s.second == Qt::black; }));
        QCOMPARE(appBackgroundGradientStops(Flavour::Brivel),
                 (QGradientStops{{0.0, QColor(255, 156, 83)}, {1.0, QColor(234, 122, 40)}}));
        // For a 390×844 rectangle the gradient runs down the horizontal centre, from (195, 0) to
        // (195, 844).
        const QLinearGradient g = appBackgroundGradient(QRectF(0, 0, 390, 844), Flavour::Brivel);
        QCOMPARE(g.start(), QPointF(195, 0));
        QCOMPARE(g.finalStop(), QPointF(195, 844));
    }
};

// Only colours and gradients are computed, so no GUI application is needed.
QTEST_GUILESS_MAIN(PrimaryButtonStyleTest)
#include "PrimaryButtonStyleTest.moc"
