/*
 * Tests the theme-detail view model. It checks the header made from the theme description with its
 * first letter upper-cased, the title taken from the name, and the removal of repeated example
 * URLs. It also checks when examples are fetched from the hub: examples given with setThemeImages
 * are shown without asking, fetched ones are cut to first occurrences, and an empty answer is
 * asked for again on the next appearance while a non-empty one is kept. A fetch still running when
 * the model is deleted must finish without reaching it.
 */
#include "Themes/ThemeDetailViewMV.h"
#include "tests/Themes/Selection/SelectionHub.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

class ThemeDetailViewMVTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void header_data();
    void header();
    void withoutRepeats_data();
    void withoutRepeats();
    void loading_data();
    void loading();
    void answerAfterTheScreenIsGoneIsDropped();
};

// The header only upper-cases the first character. "ß" grows to "SS", a letter outside the basic
// plane is left as the row expects, and a mark or digit first changes nothing.
void ThemeDetailViewMVTest::header_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower-case start") << u"oil on canvas, aBC"_s << u"Oil on canvas, aBC"_s;
    QTest::newRow("already upper case") << u"Noir"_s << u"Noir"_s;
    QTest::newRow("accented letter") << u"été"_s << u"Été"_s;
    QTest::newRow("letter with a combining mark") << u"e\u0301te\u0301"_s << u"E\u0301te\u0301"_s;
    QTest::newRow("letter outside the basic plane") << u"\U0001D41Aa"_s << u"\U0001D41Aa"_s;
    QTest::newRow("digit") << u"1920s jazz"_s << u"1920s jazz"_s;
    QTest::newRow("mark") << u"¡hola"_s << u"¡hola"_s;
    QTest::newRow("sharp s grows") << u"ßtraße"_s << u"SStraße"_s;
    QTest::newRow("empty") << QString() << QString();
}

void ThemeDetailViewMVTest::header()
{
    QFETCH(QString, description);
    QFETCH(QString, expected);
    // The rig supplies only the theme; the header and title need no manager.
    SelectionRig rig;
    ThemeDetailViewMV vm;
    vm.setTheme(rig.hub.theme(u"t1"_s, u"film noir"_s, description));
    QCOMPARE(vm.header(), expected);
    QCOMPARE(vm.title(), u"film noir"_s);
}

// Repeats are dropped and each URL keeps the place of its first occurrence.
void ThemeDetailViewMVTest::withoutRepeats_data()
{
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none") << QStringList() << QStringList();
    QTest::newRow("no repeats") << QStringList{u"file:/a"_s, u"file:/b"_s} << QStringList{u"file:/a"_s, u"file:/b"_s};
    QTest::newRow("a repeat keeps its first place")
        << QStringList{u"file:/a"_s, u"file:/b"_s, u"file:/c"_s, u"file:/a"_s, u"file:/b"_s}
        << QStringList{u"file:/a"_s, u"file:/b"_s, u"file:/c"_s};
    QTest::newRow("all the same") << QStringList{u"file:/a"_s, u"file:/a"_s, u"file:/a"_s} << QStringList{u"file:/a"_s};
}

void ThemeDetailViewMVTest::withoutRepeats()
{
    QFETCH(QStringList, answer);
    QFETCH(QStringList, expected);
    QList<QUrl> urls;
    for (const QString &text : answer)
        urls.append(QUrl(text));
    QList<QUrl> kept;
    for (const QString &text : expected)
        kept.append(QUrl(text));
    QCOMPARE(ThemeDetailViewMV::withoutRepeats(urls), kept);
}

void ThemeDetailViewMVTest::loading_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<int>("callsAfterTwoAppearances");
    // A non-empty answer is fetched once and kept; the one with a repeat shows a single URL.
    QTest::newRow("examples load once") << QStringList() << QStringList{u"file:/a"_s, u"file:/a"_s} << 1;
    QTest::newRow("no examples: asked again") << QStringList() << QStringList() << 2;
    QTest::newRow("examples given: never asked") << QStringList{u"file:/g"_s} << QStringList{u"file:/a"_s} << 0;
}

void ThemeDetailViewMVTest::loading()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, answer);
    QFETCH(int, callsAfterTwoAppearances);
    SelectionRig rig;
    rig.hub.reset();
    QList<QUrl> answerUrls;
    for (const QString &text : answer)
        answerUrls.append(QUrl(text));
    rig.hub.setExamples(u"t1"_s, answerUrls);
    ThemeDetailViewMV vm;
    vm.setManager(&rig.hub);
    vm.setTheme(rig.hub.theme(u"t1"_s, u"Oil"_s, QString()));
    QList<QUrl> givenUrls;
    for (const QString &text : given)
        givenUrls.append(QUrl(text));
    vm.setThemeImages(givenUrls);

    for (int appearance = 0; appearance < 2; ++appearance) {
        vm.appeared();
        // Each appearance's fetch settles before the next appearance, so the call count reflects
        // one decision per appearance.
        QTRY_VERIFY(!vm.loading());
    }
    QCOMPARE(rig.hub.featuredCalls(), callsAfterTwoAppearances);
    // Fetched examples are shown without repeats; examples given up front are shown as given.
    const QList<QUrl> shown = given.isEmpty() ? ThemeDetailViewMV::withoutRepeats(answerUrls) : givenUrls;
    QCOMPARE(vm.themeImages(), shown);
}

void ThemeDetailViewMVTest::answerAfterTheScreenIsGoneIsDropped()
{
    SelectionRig rig;
    rig.hub.reset();
    rig.hub.setExamples(u"t1"_s, {QUrl(u"file:/a"_s)});
    rig.hub.holdExamples = true;
    // Created on the heap so it can be deleted while its fetch is held.
    auto *vm = new ThemeDetailViewMV;
    vm->setManager(&rig.hub);
    vm->setTheme(rig.hub.theme(u"t1"_s, u"Oil"_s, QString()));
    vm->appeared();
    vm->appeared(); // a second appearance while the first request runs asks nothing more
    QCOMPARE(rig.hub.featuredCalls(), 1);
    // Deleted while the hub still holds the examples; releasing them resumes the fetch after the
    // model is gone.
    delete vm;
    rig.hub.releaseAll();
    // Gives the resumed fetch time to finish inside the test.
    QTest::qWait(20);
}

QTEST_MAIN(ThemeDetailViewMVTest)
#include "ThemeDetailViewMVTest.moc"
