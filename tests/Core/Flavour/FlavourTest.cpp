/*
 * Checks how a Bundle's identifier picks the Quovix or Brivel flavour. Each flavour row builds a
 * Bundle and checks that the flavour test, the localized app name, the support email, the store
 * and tracking constants and the page URLs all agree with the prefix it carries. Further tests
 * cover the prefix match, which works by user-perceived characters rather than code units, and the
 * page URLs, which are computed once per Bundle and shared with its copies, even under concurrent
 * first reads. The Info getters are checked to give a null string for a missing or non-text value.
 * Rows take their prefixes from bundlePrefix, never from literal identifiers.
 */
#include "Core/Flavour/Flavour.h"

#include "BuildSettings.h"

#include <QTest>

#include <latch>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

class FlavourTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flavourRows_data();
    void flavourRows();
    void prefixIsComparedByCharacters_data();
    void prefixIsComparedByCharacters();
    void pagesAreComputedOncePerBundle();
    void infoGetters();
};

namespace {
QString quovix() { return bundlePrefix(Flavour::Quovix); }
QString brivel() { return bundlePrefix(Flavour::Brivel); }
} // namespace

void FlavourTest::flavourRows_data()
{
    // An empty optional makes the row build a Bundle with no identifier at all.
    QTest::addColumn<std::optional<QString>>("identifier");
    QTest::addColumn<bool>("isQuovix");
    QTest::addColumn<int>("constants"); // 0 Quovix, 1 Brivel, 2 fallback
    QTest::addColumn<bool>("brivelPages");

    QTest::newRow("Brivel prefix") << std::optional(brivel() + u".ios"_s) << false << 1 << true;
    QTest::newRow("Quovix prefix") << std::optional(quovix() + u".ios"_s) << true << 0 << false;
    // An identifier with neither prefix reads as Quovix to isQuovixFlavour, yet it gets the
    // fallback constants, not Quovix's.
    QTest::newRow("neither prefix") << std::optional(u"org.example.other"_s) << true << 2 << false;
    QTest::newRow("no identifier") << std::optional<QString>() << true << 2 << false;
    // An identifier equal to the whole prefix still counts as having it, so the match is not
    // strict.
    QTest::newRow("exactly the Brivel prefix") << std::optional(brivel()) << false << 1 << true;
    QTest::newRow("exactly the Quovix prefix") << std::optional(quovix()) << true << 0 << false;
    // Matching is case-sensitive: the upper-cased Brivel prefix falls through to the fallback row.
    QTest::newRow("Brivel prefix in other case") << std::optional(brivel().toUpper() + u".ios"_s) << true << 2 << false;
    QTest::newRow("shorter than the prefix") << std::optional(brivel().chopped(1)) << true << 2 << false;
}

void FlavourTest::flavourRows()
{
    QFETCH(std::optional<QString>, identifier);
    QFETCH(bool, isQuovix);
    QFETCH(int, constants);
    QFETCH(bool, brivelPages);

    // The Info map is empty, so only the identifier drives every result below.
    const Bundle bundle(identifier, {});
    QCOMPARE(isQuovixFlavour(bundle), isQuovix);
    QCOMPARE(localizedString(u"app_name"_s, bundle), isQuovix ? u"Quovix"_s : u"Brivel"_s);
    QCOMPARE(localizedString(u"Browse themes"_s, bundle), u"Browse themes"_s); // no entry: the key itself

    // The reference emails come from bundles with the exact Quovix prefix, the exact Brivel prefix
    // and no identifier, in the order that the constants column indexes.
    const QStringList emails = {supportEmail(Bundle(quovix())), supportEmail(Bundle(brivel())), supportEmail(Bundle())};
    QCOMPARE(supportEmail(bundle), emails.at(constants));
    QVERIFY(emails.at(0) != emails.at(1) && emails.at(1) != emails.at(2) && emails.at(0) != emails.at(2));

    // The fallback has none of the store or tracking values; each flavour has values of fixed
    // lengths, and the two flavours' store ids differ.
    if (constants == 2) {
        QVERIFY(appStoreId(bundle).isEmpty());
        QVERIFY(facebookAppId(bundle).isEmpty());
        QVERIFY(adjustAppToken(bundle).isEmpty());
    } else {
        QCOMPARE(appStoreId(bundle).size(), 10);
        QCOMPARE(facebookAppId(bundle).size(), constants == 0 ? 16 : 15);
        QCOMPARE(adjustAppToken(bundle).size(), 12);
        QVERIFY(appStoreId(bundle) != appStoreId(Bundle(constants == 0 ? brivel() : quovix())));
    }

    const auto privacy = privacyURL(bundle);
    const auto terms = termsURL(bundle);
    QVERIFY(privacy && terms);
    QCOMPARE(privacy->path(), u"/privacy"_s);
    QCOMPARE(terms->path(), u"/terms"_s);
    QCOMPARE(privacy->scheme(), u"https"_s);
    // The host depends on brivelPages alone: only Brivel-prefixed rows get the Brivel host, and
    // every other row, fallback included, gets the Quovix host.
    QCOMPARE(privacy->host(), privacyURL(Bundle(brivelPages ? brivel() : quovix()))->host());
    QVERIFY(privacyURL(Bundle(brivel()))->host() != privacyURL(Bundle(quovix()))->host());
}

void FlavourTest::prefixIsComparedByCharacters_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("matches");

    // Canonical equivalence: a precomposed é matches e + combining acute.
    QTest::newRow("decomposed vs precomposed") << u"caf\u00e9"_s << u"cafe\u0301.app"_s << true;
    // A base letter never matches the first half of a combined character.
    QTest::newRow("base letter vs combined") << u"cafe"_s << u"cafe\u0301.app"_s << false;
    // The thumbs-up and its skin-tone modifier form one grapheme cluster, so a prefix ending with
    // the whole cluster matches.
    QTest::newRow("emoji cluster") << u"a\U0001F44D\U0001F3FD"_s << u"a\U0001F44D\U0001F3FDb"_s << true;
    // Stopping before the modifier would split the cluster, so this prefix does not match.
    QTest::newRow("emoji without its modifier") << u"a\U0001F44D"_s << u"a\U0001F44D\U0001F3FDb"_s << false;
}

void FlavourTest::prefixIsComparedByCharacters()
{
    QFETCH(QString, prefix);
    QFETCH(QString, identifier);
    QFETCH(bool, matches);
    QCOMPARE(identifierHasPrefix(identifier, prefix), matches);
}

void FlavourTest::pagesAreComputedOncePerBundle()
{
    // A page read again hands out the kept URL, sharing its parsed data; a new parse would not.
    const Bundle bundle(brivel());
    // The copy and the temporary Bundle(bundle) below read the URLs that bundle stored, so copies
    // share the stored pages.
    const Bundle copy = bundle;
    QUrl privacy = *privacyURL(bundle);
    QUrl terms = *termsURL(copy);
    QCOMPARE(privacy, QUrl(QString::fromUtf16(BuildSettings::brivelWebsite) + u"/privacy"_s));
    QCOMPARE(terms, QUrl(QString::fromUtf16(BuildSettings::brivelWebsite) + u"/terms"_s));
    QUrl privacyAgain = *privacyURL(copy);
    QUrl termsAgain = *termsURL(Bundle(bundle));
    // Equal data pointers show the stored URL was handed out again, not parsed anew.
    QCOMPARE(privacyAgain.data_ptr(), privacy.data_ptr());
    QCOMPARE(termsAgain.data_ptr(), terms.data_ptr());

    // Concurrent first reads all get the one computed value.
    const Bundle fresh(brivel());
    // The latch releases all eight threads together, so their first reads on the unread bundle
    // race.
    std::latch start(8);
    std::vector<QUrl> read(8);
    {
        // The jthreads join when this scope ends, so every slot of read is filled before the
        // checks below.
        std::vector<std::jthread> readers;
        for (QUrl &url : read)
            readers.emplace_back([&start, &fresh, &url] {
                start.arrive_and_wait();
                url = *privacyURL(fresh);
            });
    }
    for (QUrl &url : read)
        QCOMPARE(url.data_ptr(), read.front().data_ptr());
    // A second Bundle with the same identifier gives a URL equal in value to the first bundle's.
    QCOMPARE(read.front(), privacy);
}

void FlavourTest::infoGetters()
{
    // The short version is stored as a number, so shortVersion gives a null string instead of
    // converting it.
    const Bundle bundle(quovix(), {{u"CFBundleName"_s, u"Quovix"_s}, {u"CFBundleShortVersionString"_s, 2.1}, {u"CFBundleVersion"_s, u"45"_s}});
    QCOMPARE(bundleName(bundle), u"Quovix"_s);
    QCOMPARE(shortVersion(bundle), QString()); // a number is not a text
    QCOMPARE(buildNumber(bundle), u"45"_s);
    QCOMPARE(shortVersion(Bundle()), QString());
    // A missing Info file gives a bundle whose lookups all answer a null string.
    QCOMPARE(Bundle::fromInfoFile(u"/nonexistent/Info.json"_s).infoString(u"CFBundleName"_s), QString());
}

QTEST_GUILESS_MAIN(FlavourTest)
#include "FlavourTest.moc"
