/*
 * Exercises the home screen's view model against a fresh test graph for each test. Each graph is
 * seeded with two collections and four themes, two of them featured, and the view model is wired
 * to its hub, analytics and link opener. The tests cover the filter chips built from the
 * collections, which theme list shows for the selected filter, that only the newest of overlapping
 * loads is applied, when onboarding is presented, and what each menu entry logs and opens. They
 * also pin down the ThemeTexts casing helpers and the review and support links. Every test relies
 * on init having waited for both hub feeds and the three chips.
 */
#include "BuildSettings.h"
#include "Core/Flavour/Flavour.h"
#include "Themes/HomeViewMV.h"
#include "Themes/ThemeTexts.h"
#include "tests/Themes/Home/HomeTestGraph.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Builds a bare theme whose name equals its id, so the tests can compare lists by id alone; the
// collection string ties it to a seeded collection, or to "f", which has no collection document.
Theme theme(const QString &id, const QString &collection, bool featured = false)
{
    Theme t;
    t.id = id;
    t.name = id;
    t.collection = collection;
    t.featured = featured;
    return t;
}

// Reads the ids row by row in display order, so a whole model can be compared against one expected
// list.
QStringList ids(const RecordListModel &model)
{
    QStringList result;
    for (int row = 0; row < model.count(); ++row)
        result << model.idAt(row);
    return result;
}

// Takes the "text" value of each menu entry map, giving an empty string for an entry without one.
QStringList texts(const QVariantList &entries)
{
    QStringList result;
    for (const QVariant &entry : entries)
        result << entry.toMap().value(u"text"_s).toString();
    return result;
}

} // namespace

// Each slot runs between init and cleanup, so the graph and view model are rebuilt per test and
// per data row, and no state carries over.
class HomeViewMVTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<HomeTestGraph> graph;
    std::unique_ptr<HomeViewMV> vm;

    // The view model gets non-owning pointers into the graph, so the graph must outlive it.
    void makeScreen()
    {
        vm = std::make_unique<HomeViewMV>();
        vm->setManager(&graph->hub);
        vm->setAnalytics(&graph->services.analyticsManager);
        vm->setLinkOpener(&graph->services.linkOpener);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends QStandardPaths writable locations to test directories, so settings
        // written here stay away from the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // Sets the running bundle to one flavour's prefix plus ".test" for the whole run;
        // writeReviewPage swaps it per row and puts it back.
        Bundle::setMain(Bundle(bundlePrefix(Flavour::Quovix) + u".test"_s, {{u"CFBundleName"_s, u"Quovix"_s}}));
    }

    void init()
    {
        graph = std::make_unique<HomeTestGraph>();
        graph->seedCollection({std::nullopt, u"a"_s, u"portraits"_s, false, 1});
        // The mixed-case name with a capital "AND" is what filterTitle turns into "Pets And
        // Friends" in the filter test.
        graph->seedCollection({std::nullopt, u"b"_s, u"pets AND friends"_s, false, 2});
        graph->seedTheme(theme(u"a1"_s, u"a"_s));
        graph->seedTheme(theme(u"b1"_s, u"b"_s));
        // f1 and f2 belong to collection "f", which has no collection document, so they can reach
        // the screen only through the featured feed.
        graph->seedTheme(theme(u"f1"_s, u"f"_s, true));
        graph->seedTheme(theme(u"f2"_s, u"f"_s, true));
        makeScreen();
        // The feeds arrive asynchronously, hence the waits; three chips means "featured" plus the
        // two seeded collections.
        QTRY_VERIFY(graph->hub.collections() && graph->hub.featuredThemes());
        QTRY_COMPARE(vm->filters()->count(), 3);
    }

    void cleanup()
    {
        // The view model goes first because it holds pointers into the graph's hub and services.
        vm.reset();
        graph.reset();
    }

    // Rows for capitalizedWords: each word gets an upper-case first letter and a lower-case rest,
    // runs of spaces are kept, an apostrophe does not start a new word, and a letter written as a
    // surrogate pair is cased as one character.
    void capitalizedWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("featured") << u"featured"_s << u"Featured"_s;
        QTest::newRow("mixed case") << u"sUMMER vibes"_s << u"Summer Vibes"_s;
        QTest::newRow("capitals") << u"SUMMER VIBES"_s << u"Summer Vibes"_s;
        QTest::newRow("spaces kept") << u" two  words "_s << u" Two  Words "_s;
        QTest::newRow("apostrophe inside a word") << u"l'ÉTÉ"_s << u"L'été"_s;
        QTest::newRow("beyond the basic plane") << u"\U00010428\U00010428"_s << u"\U00010400\U00010428"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void capitalizedWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ThemeTexts::capitalizedWords(text), expected);
    }

    // Rows for firstLetterUppercased: only the first character changes, the rest is kept even when
    // it is upper case, a combining mark stays after its base letter, and a leading digit leaves
    // the text unchanged.
    void firstLetterUppercased_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower first") << u"dark knight"_s << u"Dark knight"_s;
        QTest::newRow("rest unchanged") << u"hELLO wORLD"_s << u"HELLO wORLD"_s;
        QTest::newRow("accent") << u"élan"_s << u"Élan"_s;
        QTest::newRow("letter with a combining mark") << u"e\u0301lan"_s << u"E\u0301lan"_s;
        QTest::newRow("digit first") << u"1st place"_s << u"1st place"_s;
        QTest::newRow("beyond the basic plane") << u"\U00010428x"_s << u"\U00010400x"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void firstLetterUppercased()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ThemeTexts::firstLetterUppercased(text), expected);
    }

    // The model testers check the item-model invariants on every change both models make while
    // this test runs.
    void filtersFollowTheCollectionsAndKeepTheSelection()
    {
        QAbstractItemModelTester filtersTester(vm->filters());
        QAbstractItemModelTester themesTester(vm->themes());
        QCOMPARE(ids(*vm->filters()), (QStringList{u"featured"_s, u"a"_s, u"b"_s}));
        QCOMPARE(vm->filters()->recordAt(0)->name, u"featured"_s);
        QCOMPARE(vm->filterTitle(vm->filters()->recordAt(2)->name), u"Pets And Friends"_s);
        // With no choice made, the featured chip is selected.
        QCOMPARE(vm->selectedFilterId(), u"featured"_s);

        vm->selectFilter(u"b"_s);
        QTRY_COMPARE(ids(*vm->themes()), QStringList{u"b1"_s});
        // The selected collection leaves the feed: its chip goes, the selection and its themes stay.
        graph->services.database.inner().deleteDocument(Cloud::DocumentPath(Cloud::CollectionPath(u"collections"_s), u"b"_s));
        QTRY_COMPARE(ids(*vm->filters()), (QStringList{u"featured"_s, u"a"_s}));
        QCOMPARE(vm->selectedFilterId(), u"b"_s);
        QCOMPARE(ids(*vm->themes()), QStringList{u"b1"_s});
    }

    // Adds a featured theme while the featured list is showing; the row count goes from 2 to 3
    // without a new load.
    void featuredShowsTheLiveFeed()
    {
        QTRY_COMPARE(vm->themes()->count(), 2);
        const int identity = vm->listIdentity();
        graph->seedTheme(theme(u"f3"_s, u"f"_s, true));
        QTRY_COMPARE(vm->themes()->count(), 3);
        QCOMPARE(vm->listIdentity(), identity); // a live update is no renewal
    }

    // The two rows release the held reads in both orders, so the result cannot depend on which
    // answer comes back last.
    void onlyTheLatestLoadIsApplied_data()
    {
        QTest::addColumn<QStringList>("releases");
        QTest::newRow("older load finishes last") << QStringList{u"b"_s, u"a"_s};
        QTest::newRow("older load finishes first") << QStringList{u"a"_s, u"b"_s};
    }
    void onlyTheLatestLoadIsApplied()
    {
        QFETCH(QStringList, releases);
        // While reads are held, each collection read waits for its own releaseRead.
        graph->firestore.holdReads = true;
        const int identity = vm->listIdentity();
        vm->selectFilter(u"a"_s);
        vm->selectFilter(u"b"_s);
        // Each selectFilter bumps listIdentity once, before any data: two selections give identity
        // + 2.
        QCOMPARE(vm->listIdentity(), identity + 2);
        QCOMPARE(vm->themes()->count(), 0); // nothing loaded yet: the waiting text
        for (const QString &collection : releases) {
            graph->firestore.releaseRead(collection);
            // The wait lets each released read finish before the next is released, so the release
            // order really is the finishing order.
            QTest::qWait(100);
        }
        QTRY_COMPARE(ids(*vm->themes()), QStringList{u"b1"_s});
        // A second wait gives a stale "a" answer time to land; the list must still show only b1.
        QTest::qWait(100);
        QCOMPARE(ids(*vm->themes()), QStringList{u"b1"_s});
        // identity + 3: the two selections plus the one applied load of "b". The stale load of "a"
        // adds nothing.
        QCOMPARE(vm->listIdentity(), identity + 3);
    }

    // Selects "a", then returns to featured while the read of "a" is held, then releases it. The
    // finished load must change neither the identity nor the featured rows.
    void aLoadFinishingUnderFeaturedChangesNothing()
    {
        QTRY_COMPARE(vm->themes()->count(), 2);
        graph->firestore.holdReads = true;
        vm->selectFilter(u"a"_s);
        vm->selectFilter(u"featured"_s);
        const int identity = vm->listIdentity();
        graph->firestore.releaseRead(u"a"_s);
        // Waits until the hub holds the filtered result, so the view model has had its chance to
        // react to the finished load.
        QTRY_VERIFY(graph->hub.filteredThemes().has_value());
        QTest::qWait(50);
        QCOMPARE(vm->listIdentity(), identity);
        QCOMPARE(vm->themes()->count(), 2);
        QVERIFY(vm->themes()->rowOf(u"f1"_s) >= 0);
        // Back on the collection, its loaded themes show at once while it loads again.
        vm->selectFilter(u"a"_s);
        QCOMPARE(ids(*vm->themes()), QStringList{u"a1"_s});
    }

    // Destroys the view model while its load is held. Releasing the read must still complete in
    // the hub; the test fails if the late answer reaches the destroyed model.
    void screenGoneDuringALoad()
    {
        graph->firestore.holdReads = true;
        vm->selectFilter(u"a"_s);
        vm.reset();
        graph->firestore.releaseRead(u"a"_s);
        QTRY_VERIFY(graph->hub.filteredThemes().has_value());
    }

    // The cover is presented on each appearance until the user is marked onboarded. The menu
    // action opens it regardless of that flag.
    void onboardingOnEveryAppearanceUntilOnboarded()
    {
        vm->appeared();
        QVERIFY(vm->isViewDisplayed());
        QVERIFY(vm->onboardingPresented());
        graph->services.defaults.setUserOnboarded(true); // what the onboarding screen does
        vm->setOnboardingPresented(false);               // the cover closed
        vm->disappeared();
        QVERIFY(!vm->isViewDisplayed());
        vm->appeared();
        QVERIFY(!vm->onboardingPresented());
        // "See Onboarding" opens it whatever the flag says; the next appearance leaves it closed.
        vm->chooseMenuAction(u"onboarding"_s);
        QVERIFY(vm->onboardingPresented());
        vm->setOnboardingPresented(false);
        vm->appeared();
        QVERIFY(!vm->onboardingPresented());
        // Settings cleared: it comes back.
        graph->services.defaults.setUserOnboarded(false);
        vm->appeared();
        QVERIFY(vm->onboardingPresented());
    }

    // The rate entry leads the menu only while the user has not yet been asked to rate; the other
    // four keep their order.
    void menuEntries_data()
    {
        QTest::addColumn<bool>("alreadyAsked");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("not asked yet")
            << false << QStringList{u"\u2B50\uFE0F Rate the app"_s, u"See Onboarding"_s, u"Privacy Policy"_s, u"Terms of use"_s, u"Contact us"_s};
        QTest::newRow("already asked")
            << true << QStringList{u"See Onboarding"_s, u"Privacy Policy"_s, u"Terms of use"_s, u"Contact us"_s};
    }
    void menuEntries()
    {
        QFETCH(bool, alreadyAsked);
        QFETCH(QStringList, expected);
        graph->setAlreadyAskedToRate(alreadyAsked);
        QCOMPARE(texts(vm->menuActions()), expected);
    }

    // For each key: the analytics events expected, "menu" from menuTapped followed by the action's
    // own event, and the prefix of the one URL opened. The onboarding row opens nothing.
    void menuActions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("opened");
        // The BuildSettings constants are turned into QString through QStringView.
        const QString site = QStringView(BuildSettings::quovixWebsite).toString();
        QTest::newRow("rate") << u"rate"_s << QStringList{u"menu"_s, u"rateUs"_s}
                              << u"open "_s + HomeViewMV::writeReviewUrl().toString(QUrl::FullyEncoded);
        QTest::newRow("privacy") << u"privacy"_s << QStringList{u"menu"_s} << u"open "_s + site + u"/privacy"_s;
        QTest::newRow("terms") << u"terms"_s << QStringList{u"menu"_s} << u"open "_s + site + u"/terms"_s;
        // Only the start of the mailto link is fixed here; supportMail checks its subject and
        // body.
        QTest::newRow("contact") << u"contact"_s << QStringList{u"menu"_s, u"contactUs"_s}
                                 << u"open mailto:"_s + supportEmail();
        QTest::newRow("onboarding") << u"onboarding"_s << QStringList{u"menu"_s} << QString();
    }
    void menuActions()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, events);
        QFETCH(QString, opened);
        vm->menuTapped();
        vm->chooseMenuAction(key);
        QCOMPARE(graph->services.analytics.events, events);
        // The opener logs each call as "open " plus the URL. startsWith allows for the query that
        // follows the mail address.
        const QStringList &log = *graph->services.urlOpener->log;
        if (opened.isEmpty()) {
            QVERIFY(log.isEmpty());
        } else {
            QCOMPARE(log.size(), 1);
            QVERIFY2(log.first().startsWith(opened), qPrintable(log.first()));
        }
    }

    // The review page is the store host, "/app/id", the flavour's store id and the write-review
    // action; the bundle id's prefix decides which store id is used.
    void writeReviewPage_data()
    {
        QTest::addColumn<QString>("bundleId");
        QTest::addColumn<QString>("expected");
        const auto page = [](const char16_t *id) {
            return u"https://"_s + QStringView(BuildSettings::appStoreHost).toString() + u"/app/id"_s
                + QStringView(id).toString() + u"?action=write-review"_s;
        };
        QTest::newRow("quovix") << bundlePrefix(Flavour::Quovix) + u".x"_s << page(BuildSettings::quovixAppStoreId);
        QTest::newRow("brivel") << bundlePrefix(Flavour::Brivel) + u".x"_s << page(BuildSettings::brivelAppStoreId);
        // Neither prefix: no store id, and the page is still formed and handed over.
        QTest::newRow("neither") << u"org.example.other"_s << page(u"");
    }
    void writeReviewPage()
    {
        QFETCH(QString, bundleId);
        QFETCH(QString, expected);
        // The running bundle is put back before any comparison, so a failing QCOMPARE cannot leave
        // later tests on the swapped bundle.
        const Bundle running = Bundle::main();
        Bundle::setMain(Bundle(bundleId));
        const QUrl page = HomeViewMV::writeReviewUrl();
        // The menu action runs under the swapped bundle, so the page it opens must be the same one
        // writeReviewUrl gave.
        vm->chooseMenuAction(u"rate"_s);
        Bundle::setMain(running);
        QCOMPARE(page.toString(QUrl::FullyEncoded), expected);
        QCOMPARE(*graph->services.urlOpener->log, QStringList{u"open "_s + expected});
    }

    // Rows for the support mail: a signed-in user's id ends the body, no user gives "-", and an id
    // full of mail syntax must come back whole after decoding.
    void supportMail_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("userText");
        QTest::newRow("signed in") << true << u"u1"_s << u"u1"_s;
        QTest::newRow("no user") << false << QString() << u"-"_s;
        QTest::newRow("mail syntax in the id") << true << u"a&cc=x@y.test?b"_s << u"a&cc=x@y.test?b"_s;
    }
    void supportMail()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, userId);
        QFETCH(QString, userText);
        graph->signIn(signedIn ? std::optional<QString>(userId) : std::nullopt);
        vm->chooseMenuAction(u"contact"_s);
        const QStringList &log = *graph->services.urlOpener->log;
        QCOMPARE(log.size(), 1);
        // mid(5) drops the "open " prefix; strict parsing rejects a malformed link instead of
        // fixing it up.
        const QUrl mail(log.first().mid(5), QUrl::StrictMode);
        QCOMPARE(mail.scheme(), u"mailto"_s);
        QCOMPARE(mail.path(), supportEmail());
        const QUrlQuery query(mail);
        // Exactly subject and body: an "&" or "?" in the user id must be encoded, or it would add
        // or split query items.
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Quovix Support"_s);
        QVERIFY(query.queryItemValue(u"body"_s, QUrl::FullyDecoded).endsWith(u" | "_s + userText));
    }
};

// Runs the tests on a core application, without a GUI.
QTEST_GUILESS_MAIN(HomeViewMVTest)
#include "HomeViewMVTest.moc"
