/*
 * Checks the app's image catalogue through the free functions in AppImage.h. It covers which asset
 * name each AppImage case resolves to for a given bundle, and that every case round-trips through
 * its string name and renders at its asset's own size. It also checks that template images take a
 * tint while app icons keep their colours. Missing assets give null images, while
 * AppImageProvider, which is driven by request strings, still returns a transparent image of the
 * requested size.
 */
#include "Look/AppImage.h"
#include "Look/AppImageProvider.h"
#include "Core/Flavour/Flavour.h"

#include <QTest>

using namespace Qt::StringLiterals;

class AppImageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a bundle with the expected names for appIcon, watermark and watermarkSdxl.
    // Only an identifier starting with Brivel's prefix picks the Brivel assets; any other
    // identifier, or an empty Bundle, falls to the Quovix names.
    void flavourChoices_data()
    {
        QTest::addColumn<Bundle>("bundle");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("watermark");
        QTest::addColumn<QString>("watermarkSdxl");
        // The identifiers are built as bundlePrefix plus a suffix, so the rows test a prefix match
        // rather than one fixed identifier.
        const QString brivel = bundlePrefix(Flavour::Brivel), quovix = bundlePrefix(Flavour::Quovix);
        QTest::newRow("brivel") << Bundle(brivel + u".ios"_s) << u"AppIconBrivel"_s << u"watermark_lormant"_s
                                << u"watermark_lormant_sdxl"_s;
        QTest::newRow("quovix") << Bundle(quovix + u".ios"_s) << u"AppIconQuovix"_s << u"watermark_quovix"_s
                                << u"watermark_quovix_sdxl"_s;
        QTest::newRow("neither prefix") << Bundle(u"com.example.other"_s) << u"AppIconQuovix"_s
                                        << u"watermark_quovix"_s << u"watermark_quovix_sdxl"_s;
        QTest::newRow("no identifier") << Bundle() << u"AppIconQuovix"_s << u"watermark_quovix"_s
                                       << u"watermark_quovix_sdxl"_s;
    }
    void flavourChoices()
    {
        QFETCH(Bundle, bundle);
        QFETCH(QString, icon);
        QFETCH(QString, watermark);
        QFETCH(QString, watermarkSdxl);
        QCOMPARE(assetName(AppImage::appIcon, bundle), icon);
        QCOMPARE(assetName(AppImage::watermark, bundle), watermark);
        QCOMPARE(assetName(AppImage::watermarkSdxl, bundle), watermarkSdxl);
        // The explicitly flavoured icons ignore the bundle: appIconBrivel and appIconQuovix give
        // the same asset name in every row.
        QCOMPARE(assetName(AppImage::appIconBrivel, bundle), u"AppIconBrivel"_s);
        QCOMPARE(assetName(AppImage::appIconQuovix, bundle), u"AppIconQuovix"_s);
    }

    void everyCaseHasItsDrawing()
    {
        // Pinning the count at 24 makes adding or removing a case fail here, so the loop below is
        // known to reach each case.
        QCOMPARE(allAppImages().size(), 24);
        const Bundle brivel(bundlePrefix(Flavour::Brivel) + u".x"_s);
        for (AppImage image : allAppImages()) {
            QVERIFY(appImageFromString(toString(image)) == image);
            // Each case is drawn for a Brivel bundle and for an empty one, so both flavour
            // branches must find an asset; with an empty requested size ({}) the image must come
            // back at the asset's own size as reported by assetSize.
            for (const Bundle &bundle : {brivel, Bundle()}) {
                const QImage drawn = appImage(image, {}, std::nullopt, bundle);
                QVERIFY2(!drawn.isNull(), qPrintable(assetName(image, bundle)));
                QCOMPARE(drawn.size(), assetSize(assetName(image, bundle)));
            }
        }
        QCOMPARE(assetName(AppImage::checkmarkCircleFill), u"checkmark.circle.fill"_s);
        QCOMPARE(assetName(AppImage::shareMore), u"share_more"_s);
        // Case names are matched exactly: the lower-camel form is the valid one, so "ArrowLeft"
        // gives an empty result.
        QVERIFY(!appImageFromString(u"ArrowLeft"_s));
    }

    void templatesTakeTheTintAppIconsKeepTheirColours()
    {
        // The tint has alpha 128, so every drawn pixel's alpha must stay at or below 129, one step
        // of rounding allowed. The colour is checked within 2 per channel only where alpha is at
        // least 64.
        const QColor tint(10, 200, 30, 128);
        const QImage close = appImage(AppImage::close, QSize(48, 48), tint);
        QCOMPARE(close.size(), QSize(48, 48));
        int opaque = 0;
        for (int y = 0; y < close.height(); ++y) {
            for (int x = 0; x < close.width(); ++x) {
                const QColor c = close.pixelColor(x, y);
                if (c.alpha() == 0)
                    continue;
                ++opaque;
                QVERIFY(c.alpha() <= 129);
                if (c.alpha() < 64) // edges: too little coverage to read the colour back
                    continue;
                QVERIFY(qAbs(c.red() - 10) <= 2 && qAbs(c.green() - 200) <= 2 && qAbs(c.blue() - 30) <= 2);
            }
        }
        // Requiring more than 50 visible pixels rules out a close glyph that drew nothing, which
        // would otherwise pass the per-pixel checks without testing anything.
        QVERIFY(opaque > 50);

        QVERIFY(isTemplate(AppImage::watermark));
        // Only template images take the tint, and none of the app icons is a template; the
        // comparison below therefore expects a red tint to leave the Brivel icon pixel-identical.
        QVERIFY(!isTemplate(AppImage::appIcon) && !isTemplate(AppImage::appIconQuovix) && !isTemplate(AppImage::appIconBrivel));
        // The tint does not touch an app icon.
        QCOMPARE(appImage(AppImage::appIconBrivel, QSize(64, 64), QColor(Qt::red)),
                 appImage(AppImage::appIconBrivel, QSize(64, 64)));
    }

    void missingAssetsGiveEmptyImages()
    {
        // renderAsset gives a null image for an unknown name whether or not a size and tint are
        // passed, and assetSize gives an invalid QSize.
        QVERIFY(renderAsset(u"no_such_asset"_s, {}, std::nullopt).isNull());
        QVERIFY(renderAsset(u"no_such_asset"_s, QSize(10, 10), QColor(Qt::red)).isNull());
        QVERIFY(!assetSize(u"no_such_asset"_s).isValid());
        // The provider never fails: a transparent image of the size asked.
        AppImageProvider provider;
        QSize size;
        // The provider id is a case name, optionally followed by a tint query; even for an unknown
        // name it writes the requested 20×20 into the out-parameter and returns a transparent
        // image.
        const QImage image = provider.requestImage(u"noSuchCase"_s, &size, QSize(20, 20));
        QCOMPARE(size, QSize(20, 20));
        QCOMPARE(image.pixelColor(10, 10).alpha(), 0);
        // A known case with a tint and one side of the size given.
        const QImage tinted = provider.requestImage(u"arrowLeft?tint=ffff0000"_s, &size, QSize(48, 0));
        QCOMPARE(size, QSize(48, 48));
        QCOMPARE(tinted.pixelColor(24, 24).red(), 255);
    }
};

// QTEST_MAIN sets up a GUI application object, unlike the guiless mains used by the alert and
// style tests.
QTEST_MAIN(AppImageTest)
#include "AppImageTest.moc"
