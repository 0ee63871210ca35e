/*
 * Checks FontBook, which registers embedded Space Grotesk faces and hands out QFonts by face name
 * such as "SpaceGrotesk-Bold". The tests skip when the font files are not embedded. The fallback
 * tests expect a warning and a font in the default family at the requested pixel size.
 */
#include "Look/FontBook.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

class FontBookTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Light and SemiBold are registered when first asked for, not with the others: first here.
    void facesRegisteredOnFirstUseResolveToTheirOwnFiles_data()
    {
        QTest::addColumn<QString>("name");
        // Weights are stored as int because QFontInfo::weight, compared below, returns an int.
        QTest::addColumn<int>("weight");
        QTest::newRow("SemiBold") << u"SpaceGrotesk-SemiBold"_s << int(QFont::DemiBold);
        QTest::newRow("Light") << u"SpaceGrotesk-Light"_s << int(QFont::Light);
    }

    void facesRegisteredOnFirstUseResolveToTheirOwnFiles()
    {
        QFETCH(QString, name);
        QFETCH(int, weight);
        // registerFaces has to run before hasFace can report any face.
        FontBook::registerFaces();
        if (!FontBook::hasFace(u"SpaceGrotesk-Bold"_s))
            QSKIP("Space Grotesk is not embedded in this build (./dev fetches it)");
        // Asking for the face by name is what registers it; QFontInfo then reports what the font
        // system actually matched.
        const QFont font = FontBook::font(name, 20);
        QCOMPARE(font.weight(), QFont::Weight(weight));
        const QFontInfo info(font);
        QCOMPARE(info.family(), u"Space Grotesk"_s);
        QCOMPARE(info.weight(), weight);
        QVERIFY(FontBook::hasFace(name));
    }

    void facesByName()
    {
        const QString family = FontBook::registerFaces();
        QVERIFY(!family.isEmpty());
        if (!FontBook::hasFace(u"SpaceGrotesk-Bold"_s))
            QSKIP("Space Grotesk is not embedded in this build (./dev fetches it)");
        QCOMPARE(family, u"Space Grotesk"_s);
        // Every name in weightNames must be registered under the "SpaceGrotesk-" prefix.
        for (const QString &weight : FontBook::weightNames())
            QVERIFY2(FontBook::hasFace(u"SpaceGrotesk-"_s + weight), qPrintable(weight));

        const QFont bold = FontBook::font(u"SpaceGrotesk-Bold"_s, 31);
        QCOMPARE(bold.pixelSize(), 31);
        QCOMPARE(bold.weight(), QFont::Bold);
        QCOMPARE(QFontInfo(bold).family(), u"Space Grotesk"_s);
        QCOMPARE(QFontInfo(FontBook::font(u"SpaceGrotesk-Medium"_s, 18)).weight(), int(QFont::Medium));
    }

    void unknownFacesFallBackToTheDefaultFont()
    {
        // The expected warning must be emitted, or the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"font face .*SpaceGrotesk-Heavy.* missing"_s));
        const QFont heavy = FontBook::font(u"SpaceGrotesk-Heavy"_s, 12);
        QCOMPARE(heavy.pixelSize(), 12);
        QCOMPARE(heavy.family(), QFont().family());
        QVERIFY(!FontBook::hasFace(u"Helvetica-Bold"_s));
    }

    void aMissingFileGivesTheDefaultFontAtItsWeight()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"font face .*SpaceGrotesk-Bold.* missing"_s));
        // The third argument maps weight names to families. With only Regular listed, Bold falls
        // back to the default family but keeps the Bold weight and the 31 px size.
        const QFont bold = FontBook::font(u"SpaceGrotesk-Bold"_s, 31, {{u"Regular"_s, u"Space Grotesk"_s}});
        QCOMPARE(bold.family(), QFont().family());
        QCOMPARE(bold.weight(), QFont::Bold);
        QCOMPARE(bold.pixelSize(), 31);
        const QFont regular = FontBook::font(u"SpaceGrotesk-Regular"_s, 14, {{u"Regular"_s, u"Space Grotesk"_s}});
        QCOMPARE(regular.families(), QStringList{u"Space Grotesk"_s});
    }
};

// QFontInfo needs a GUI application, hence QTEST_MAIN.
QTEST_MAIN(FontBookTest)
#include "FontBookTest.moc"
