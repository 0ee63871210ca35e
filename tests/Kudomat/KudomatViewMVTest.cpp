/*
 * Unit tests of KudomatViewMV, the rate-the-app flow's view model, all run without QML. Most tests
 * build a flow from configuration(), which may carry a counted slow reward, and can hand it a
 * RecordingUrlOpener with `holds` set. Actions are then called on the flow, by name or directly,
 * and its signals, step, flags and the opener's log are read afterwards. Held opens answer only
 * when completePending() is called, so a test decides when, and whether, the system "opened" an
 * address. The static address builders feedbackMailURL() and reviewPageURL() are checked on their
 * own against exact encoded strings.
 */
#include "Kudomat/KudomatViewMV.h"
#include "tests/Support/RecordingUrlOpener.h"

#include "BuildSettings.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <QCoroTimer>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Shared through a shared_ptr between the test and the reward coroutine, so the counts outlive any
// flow that started the reward.
struct RewardCounts
{
    int started = 0;
    int granted = 0;
};

/// A reward that takes a while, like a call to a server.
QCoro::Task<> slowReward(std::shared_ptr<RewardCounts> counts)
{
    // Counted before the first suspension, so a test can read `started` at once while `granted` is
    // still zero.
    ++counts->started;
    // The 50 ms pause lets a flow be closed or destroyed while its reward is still running.
    co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    ++counts->granted;
}

// The same values as the Quick tests' host uses. A reward action is set only when `counts` is
// given, so configuration() alone describes a host with no reward.
KudomatConfiguration configuration(std::shared_ptr<RewardCounts> counts = {})
{
    KudomatConfiguration result;
    result.appName = u"Brivel"_s;
    result.appIdentifier = u"1234567"_s;
    result.numberOfCredits = 5;
    result.creditsName = u"coins"_s;
    result.supportEmail = u"support@example.com"_s;
    // The lambda holds its own copy of the shared_ptr, so the counts live as long as the
    // configuration's action.
    if (counts)
        result.rewardAction = [counts] { return slowReward(counts); };
    return result;
}

/// Receives what QDesktopServices hands to the "mailto" handler.
class MailHandler : public QObject
{
    Q_OBJECT
public:
    // Every address the handler was given, in the order received.
    QList<QUrl> received;
public Q_SLOTS:
    // Declared as a slot because QDesktopServices::setUrlHandler calls it by its name, "handle".
    void handle(const QUrl &url) { received.append(url); }
};

} // namespace

class KudomatViewMVTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsLeadWhereTheyShould_data();
    void stepsLeadWhereTheyShould();
    void rewardRunsOncePerFlow();
    void texts_data();
    void texts();
    void feedbackMail_data();
    void feedbackMail();
    void reviewPage_data();
    void reviewPage();
    void systemOpenerIsTheDefault();
    void answerAfterTheFlowIsGone();
};

void KudomatViewMVTest::stepsLeadWhereTheyShould_data()
{
    // Slot names, invoked on the flow in this order.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("appIdentifier");
    // What the held opener answers for every pending open, given once after all actions have run.
    QTest::addColumn<bool>("systemOpens");
    // Steps carried by pushRequested, in order; empty means the flow never left the question.
    QTest::addColumn<QList<int>>("pushes");
    // How many addresses reached the opener, whether or not the system then opened them.
    QTest::addColumn<int>("opened");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("goodbyeFlag");
    QTest::addColumn<bool>("supportAlert");
    // When empty, only the count in `opened` is checked.
    QTest::addColumn<QStringList>("addresses"); // what was handed to the system, when it matters

    using S = KudomatViewMV;
    const QString id = u"1234567"_s;
    const auto page = [](const QString &id) {
        return QStringList{u"https://"_s + QStringView(BuildSettings::appStoreHost).toString() + u"/app/id"_s + id
                           + u"?action=write-review"_s};
    };
    QTest::newRow("yes: the thanks step")
        << QStringList{u"answerYes"_s} << id << true << QList<int>{S::Thanks} << 0 << false << false << false
        << QStringList();
    QTest::newRow("no, then not now: closed")
        << QStringList{u"answerNo"_s, u"supportNotNow"_s} << id << true << QList<int>{} << 0 << true << false << false
        << QStringList();
    QTest::newRow("contact, mail opened: closed")
        << QStringList{u"answerNo"_s, u"contact"_s} << id << true << QList<int>{} << 1 << true << false << false
        << QStringList();
    // The opener was asked but answered false, so the flow stays open on the question.
    QTest::newRow("contact, mail not opened: the question stays")
        << QStringList{u"answerNo"_s, u"contact"_s} << id << false << QList<int>{} << 1 << false << false << false
        << QStringList();
    QTest::newRow("thanks, skip: goodbye with no review prompt")
        << QStringList{u"answerYes"_s, u"skipThanks"_s} << id << true << QList<int>{S::Thanks, S::Goodbye} << 0 << false
        << false << false << QStringList();
    QTest::newRow("thank you, skip: goodbye over the review, through the flag")
        << QStringList{u"answerYes"_s, u"thankYou"_s, u"skipReview"_s} << id << true
        << QList<int>{S::Thanks, S::Review, S::Goodbye} << 0 << false << true << false << QStringList();
    QTest::newRow("review alert's not now: the same goodbye")
        << QStringList{u"answerYes"_s, u"thankYou"_s, u"spreadTheLove"_s, u"reviewNotNow"_s} << id << true
        << QList<int>{S::Thanks, S::Review, S::Goodbye} << 0 << false << true << false << QStringList();
    QTest::newRow("stars, page opened: closed")
        << QStringList{u"answerYes"_s, u"thankYou"_s, u"spreadTheLove"_s, u"rate"_s} << id << true
        << QList<int>{S::Thanks, S::Review} << 1 << true << false << false << page(id);
    // Unlike the mail, the review page closes the flow even when the system does not open it.
    QTest::newRow("stars, page not opened: closed all the same")
        << QStringList{u"answerYes"_s, u"thankYou"_s, u"spreadTheLove"_s, u"rate"_s} << id << false
        << QList<int>{S::Thanks, S::Review} << 1 << true << false << false << QStringList();
    QTest::newRow("stars with no store id: the page all the same, closed")
        << QStringList{u"answerYes"_s, u"thankYou"_s, u"spreadTheLove"_s, u"rate"_s} << QString() << true
        << QList<int>{S::Thanks, S::Review} << 1 << true << false << false << page(QString());
    // reviewPageURL() gives no address for this id, so nothing reaches the opener and the review
    // step stays.
    QTest::newRow("stars with a store id that would reach another page: nothing opens, the review step stays")
        << QStringList{u"answerYes"_s, u"thankYou"_s, u"spreadTheLove"_s, u"rate"_s} << u"123/../456"_s << true
        << QList<int>{S::Thanks, S::Review} << 0 << false << false << false << QStringList();
    // "1?a=b" gives no address either, yet skipReview still moves on to goodbye.
    QTest::newRow("stars with no address, then skip: the goodbye step")
        << QStringList{u"answerYes"_s, u"thankYou"_s, u"spreadTheLove"_s, u"rate"_s, u"skipReview"_s} << u"1?a=b"_s
        << true << QList<int>{S::Thanks, S::Review, S::Goodbye} << 0 << false << true << false << QStringList();
    QTest::newRow("goodbye's button: closed")
        << QStringList{u"answerYes"_s, u"skipThanks"_s, u"finish"_s} << id << true << QList<int>{S::Thanks, S::Goodbye}
        << 0 << true << false << false << QStringList();
    // A repeated action on the same step advances only once.
    QTest::newRow("double taps go one step")
        << QStringList{u"answerYes"_s, u"answerYes"_s, u"thankYou"_s, u"thankYou"_s, u"skipReview"_s, u"skipReview"_s}
        << id << true << QList<int>{S::Thanks, S::Review, S::Goodbye} << 0 << false << true << false << QStringList();
    // After thankYou the top step is Review, so skipThanks and the question's answers are ignored.
    QTest::newRow("steps below the top do not answer")
        << QStringList{u"answerYes"_s, u"thankYou"_s, u"skipThanks"_s, u"answerNo"_s, u"answerYes"_s} << id << true
        << QList<int>{S::Thanks, S::Review} << 0 << false << false << false << QStringList();
    // answerNo raises the support alert; answerYes under that alert changes nothing.
    QTest::newRow("the question does not answer under its alert")
        << QStringList{u"answerNo"_s, u"answerYes"_s} << id << true << QList<int>{} << 0 << false << false << true
        << QStringList();
    // The second finish is ignored, so dismissRequested fires once.
    QTest::newRow("nothing answers once closed")
        << QStringList{u"answerYes"_s, u"skipThanks"_s, u"finish"_s, u"finish"_s} << id << true
        << QList<int>{S::Thanks, S::Goodbye} << 0 << true << false << false << QStringList();
}

void KudomatViewMVTest::stepsLeadWhereTheyShould()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, appIdentifier);
    QFETCH(bool, systemOpens);
    QFETCH(QList<int>, pushes);
    QFETCH(int, opened);
    QFETCH(bool, closed);
    QFETCH(bool, goodbyeFlag);
    QFETCH(bool, supportAlert);
    QFETCH(QStringList, addresses);

    KudomatViewMV flow;
    KudomatConfiguration settings = configuration();
    settings.appIdentifier = appIdentifier;
    flow.setConfiguration(settings);
    RecordingUrlOpener opener;
    // Opens are held, so every action runs before any open is answered.
    opener.holds = true;
    flow.setUrlOpener(&opener);
    QSignalSpy pushed(&flow, &KudomatViewMV::pushRequested);
    QSignalSpy dismissed(&flow, &KudomatViewMV::dismissRequested);

    // invokeMethod returns false when no invokable of that name exists, which fails the row.
    for (const QString &action : actions)
        QVERIFY(QMetaObject::invokeMethod(&flow, action.toLatin1().constData()));
    // Answers every open queued by the actions at once, with the row's `systemOpens`.
    opener.completePending(systemOpens);

    QList<int> pushedSteps;
    for (const QList<QVariant> &arguments : pushed)
        pushedSteps.append(arguments.at(0).toInt());
    QCOMPARE(pushedSteps, pushes);
    // The current step is the last one pushed, or Question when none was; for "stars, page opened"
    // that is Review.
    QCOMPARE(flow.step(), pushes.isEmpty() ? int(KudomatViewMV::Question) : pushes.last());
    QCOMPARE(opener.openedUrls().size(), opened);
    if (!addresses.isEmpty())
        QCOMPARE(opener.openedUrls(), addresses);
    QCOMPARE(flow.closed(), closed);
    // A closed flow asks to be dismissed exactly once.
    QCOMPARE(dismissed.size(), closed ? 1 : 0);
    QCOMPARE(flow.isGoodbyePresented(), goodbyeFlag);
    // An alert closes with either of its buttons, whatever follows.
    QCOMPARE(flow.isSupportAlertPresented(), supportAlert);
    // No row leaves the review alert showing, since each row that raises it also closes it with
    // rate or reviewNotNow.
    QVERIFY(!flow.isReviewAlertPresented());
}

void KudomatViewMVTest::rewardRunsOncePerFlow()
{
    // One set of counts spans every flow below, so the totals add up: 1 after the first flow, 2
    // after `again`.
    auto counts = std::make_shared<RewardCounts>();
    {
        // The quickest way through: the thanks step is gone (and the whole flow with it) long
        // before the reward is done.
        auto flow = std::make_unique<KudomatViewMV>();
        flow->setConfiguration(configuration(counts));
        // Nothing is started by setting the configuration alone; the reward begins with the
        // answer.
        QVERIFY(!flow->rewardStarted());
        flow->answerYes();
        flow->answerYes();
        flow->skipThanks();
        flow->finish();
        QVERIFY(flow->closed());
        QVERIFY(flow->rewardStarted());
    }
    QCOMPARE(counts->started, 1);
    // The reward still finishes, because the coroutine holds the counts rather than the flow.
    QTRY_COMPARE(counts->granted, 1);
    // Waits longer than the reward's pause to be sure no second run begins.
    QTest::qWait(100);
    QCOMPARE(counts->started, 1);

    // A "no" grants nothing; a new flow is a new offer.
    KudomatViewMV declined;
    declined.setConfiguration(configuration(counts));
    // Declining and then dismissing the support alert starts no reward, so only `again` moves the
    // totals to 2.
    declined.answerNo();
    declined.supportNotNow();
    KudomatViewMV again;
    again.setConfiguration(configuration(counts));
    again.answerYes();
    QTRY_COMPARE(counts->granted, 2);
    QCOMPARE(counts->started, 2);

    // A host that offers no action.
    KudomatViewMV withoutAction;
    withoutAction.setConfiguration(configuration());
    withoutAction.answerYes();
    // Without a reward action the "yes" still reaches the thanks step.
    QCOMPARE(withoutAction.step(), int(KudomatViewMV::Thanks));
}

void KudomatViewMVTest::texts_data()
{
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("creditsName");
    QTest::addColumn<qint64>("credits");
    // The five strings, in the order the test reads them from the flow.
    QTest::addColumn<QStringList>("expected"); // question, glad, free credits, pill, goodbye

    QTest::newRow("named") << u"Brivel"_s << u"coins"_s << qint64(5)
                           << QStringList{u"Do you love\nBrivel?"_s, u"We are glad you’re enjoying Brivel"_s,
                                          u"Here’s free coins on us!"_s, u"5 coins"_s, u"Ok, have a great time with Brivel"_s};
    QTest::newRow("no app name") << QString() << u"coins"_s << qint64(5)
                                 << QStringList{u"Do you love\n?"_s, u"We are glad you’re enjoying "_s,
                                                u"Here’s free coins on us!"_s, u"5 coins"_s, u"Ok, have a great time with "_s};
    QTest::newRow("no credits") << u"Brivel"_s << u"gems"_s << qint64(0)
                                << QStringList{u"Do you love\nBrivel?"_s, u"We are glad you’re enjoying Brivel"_s,
                                               u"Here’s free gems on us!"_s, u"0 gems"_s, u"Ok, have a great time with Brivel"_s};
    // The count is printed as given, sign included, with no clamping.
    QTest::newRow("a negative count keeps its sign") << u"Brivel"_s << u"gems"_s << qint64(-3)
                                                     << QStringList{u"Do you love\nBrivel?"_s, u"We are glad you’re enjoying Brivel"_s,
                                                                    u"Here’s free gems on us!"_s, u"-3 gems"_s, u"Ok, have a great time with Brivel"_s};
    // The full qint64 range is printed without overflow or rounding.
    QTest::newRow("the largest count") << u"Brivel"_s << u"gems"_s << std::numeric_limits<qint64>::max()
                                       << QStringList{u"Do you love\nBrivel?"_s, u"We are glad you’re enjoying Brivel"_s,
                                                      u"Here’s free gems on us!"_s, u"9223372036854775807 gems"_s,
                                                      u"Ok, have a great time with Brivel"_s};
    // "%1" and "%2" in the values appear literally in every text and are not replaced by other
    // values.
    QTest::newRow("placeholders in the values are shown as they are")
        << u"%1 %2"_s << u"%1"_s << qint64(1)
        << QStringList{u"Do you love\n%1 %2?"_s, u"We are glad you’re enjoying %1 %2"_s, u"Here’s free %1 on us!"_s,
                       u"1 %1"_s, u"Ok, have a great time with %1 %2"_s};
}

void KudomatViewMVTest::texts()
{
    QFETCH(QString, appName);
    QFETCH(QString, creditsName);
    QFETCH(qint64, credits);
    QFETCH(QStringList, expected);

    KudomatConfiguration settings = configuration();
    settings.appName = appName;
    settings.creditsName = creditsName;
    settings.numberOfCredits = credits;
    KudomatViewMV flow;
    flow.setConfiguration(settings);
    QCOMPARE((QStringList{flow.questionTitle(), flow.gladText(), flow.freeCreditsText(), flow.creditsPillText(),
                          flow.goodbyeTitle()}),
             expected);
}

void KudomatViewMVTest::feedbackMail_data()
{
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("expected");

    // The fixed body, shared by every expected address.
    const QString body = u"&body=Please%20tell%20us%20what%20we%20could%20improve%20for%20you."_s;
    QTest::newRow("plain") << u"support@example.com"_s << u"Brivel"_s
                           << u"mailto:support@example.com?subject=Brivel:%20User%20feedback"_s + body;
    QTest::newRow("an & in the app name stays in the subject")
        << u"support@example.com"_s << u"Cats & Dogs"_s
        << u"mailto:support@example.com?subject=Cats%20%26%20Dogs:%20User%20feedback"_s + body;
    QTest::newRow("= and ? in the app name") << u"support@example.com"_s << u"A=B?"_s
                                             << u"mailto:support@example.com?subject=A%3DB%3F:%20User%20feedback"_s + body;
    QTest::newRow("no app name") << u"support@example.com"_s << QString()
                                 << u"mailto:support@example.com?subject=:%20User%20feedback"_s + body;
    QTest::newRow("spaces in the address") << u"help desk@example.com"_s << u"Brivel"_s
                                           << u"mailto:help%20desk@example.com?subject=Brivel:%20User%20feedback"_s + body;
    // "?", "=" and "&" in the recipient are escaped into the path, so the query keeps exactly
    // subject and body.
    QTest::newRow("an address cannot add fields") << u"a?cc=b@example.com&bcc=c"_s << u"Brivel"_s
                                                  << u"mailto:a%3Fcc%3Db@example.com%26bcc%3Dc?subject=Brivel:%20User%20feedback"_s + body;
    // "+" is escaped as %2B so that no decoder reads it as a space.
    QTest::newRow("a plus is not a space") << u"support+app@example.com"_s << u"C++ Cats"_s
                                           << u"mailto:support%2Bapp@example.com?subject=C%2B%2B%20Cats:%20User%20feedback"_s + body;
    // Non-ASCII letters are escaped as UTF-8 bytes, é as %C3%A9.
    QTest::newRow("letters beyond ASCII") << u"support@example.com"_s << u"Café ☕"_s
                                          << u"mailto:support@example.com?subject=Caf%C3%A9%20%E2%98%95:%20User%20feedback"_s + body;
}

void KudomatViewMVTest::feedbackMail()
{
    QFETCH(QString, recipient);
    QFETCH(QString, appName);
    QFETCH(QString, expected);

    const std::optional<QUrl> url = KudomatViewMV::feedbackMailURL(recipient, appName);
    QVERIFY(url);
    // Checks the exact encoded form first, then the parts as a mail program would decode them.
    QCOMPARE(QString::fromUtf8(url->toEncoded()), expected);
    // What a mail program reads: the recipient, then exactly the two fields, each whole.
    QCOMPARE(url->scheme(), u"mailto"_s);
    QCOMPARE(url->path(QUrl::FullyDecoded), recipient);
    const QUrlQuery fields(*url);
    QCOMPARE(fields.queryItems().size(), 2);
    QCOMPARE(fields.queryItemValue(u"subject"_s, QUrl::FullyDecoded), appName + u": User feedback"_s);
    QCOMPARE(fields.queryItemValue(u"body"_s, QUrl::FullyDecoded), u"Please tell us what we could improve for you."_s);
}

void KudomatViewMVTest::reviewPage_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("appIdentifier");
    // An empty string stands for no address (std::nullopt).
    QTest::addColumn<QString>("expected"); // empty: no address

    QTest::newRow("digits") << u"apps.apple.com"_s << u"1234567"_s
                            << u"https://apps.apple.com/app/id1234567?action=write-review"_s;
    QTest::newRow("another store host") << u"store.example.org"_s << u"42"_s
                                        << u"https://store.example.org/app/id42?action=write-review"_s;
    QTest::newRow("no id: the path ends in id") << u"apps.apple.com"_s << QString()
                                                << u"https://apps.apple.com/app/id?action=write-review"_s;
    // Letters, digits and "-", ".", "_", "~" pass unescaped.
    QTest::newRow("letters and the other plain characters")
        << u"apps.apple.com"_s << u"aB-1._~"_s << u"https://apps.apple.com/app/idaB-1._~?action=write-review"_s;
    // ".." is joined to "id" inside one segment, "id..", so it cannot climb the path.
    QTest::newRow("dots stay inside the segment") << u"apps.apple.com"_s << u".."_s
                                                  << u"https://apps.apple.com/app/id..?action=write-review"_s;
    QTest::newRow("a path in the id") << u"apps.apple.com"_s << u"1/../../evil"_s << QString();
    QTest::newRow("a query in the id") << u"apps.apple.com"_s << u"1?action=delete"_s << QString();
    QTest::newRow("a fragment in the id") << u"apps.apple.com"_s << u"1#top"_s << QString();
    QTest::newRow("an escape in the id") << u"apps.apple.com"_s << u"1%2F2"_s << QString();
    QTest::newRow("a space in the id") << u"apps.apple.com"_s << u"12 34"_s << QString();
    // Only ASCII digits count; Arabic-Indic digits are rejected.
    QTest::newRow("digits of another script") << u"apps.apple.com"_s << u"١٢٣"_s << QString();
    QTest::newRow("a host with a path") << u"evil.example/x"_s << u"42"_s << QString();
    QTest::newRow("a host with a user") << u"me@evil.example"_s << u"42"_s << QString();
    QTest::newRow("no host") << QString() << u"42"_s << QString();
}

void KudomatViewMVTest::reviewPage()
{
    QFETCH(QString, host);
    QFETCH(QString, appIdentifier);
    QFETCH(QString, expected);

    const std::optional<QUrl> url = KudomatViewMV::reviewPageURL(host, appIdentifier);
    // No address maps to an empty string, so one column covers both outcomes.
    QCOMPARE(url ? QString::fromUtf8(url->toEncoded()) : QString(), expected);
}

void KudomatViewMVTest::systemOpenerIsTheDefault()
{
    MailHandler handler;
    // Sends "mailto" addresses to the handler instead of a real mail program.
    QDesktopServices::setUrlHandler(u"mailto"_s, &handler, "handle");
    KudomatViewMV flow;
    flow.setConfiguration(configuration());
    // Without setUrlOpener() the flow has no opener of its own and goes through QDesktopServices.
    QCOMPARE(flow.urlOpener(), nullptr);
    flow.answerNo();
    flow.contact();
    // The handler receives the address during contact() itself.
    QCOMPARE(handler.received.size(), 1);
    QCOMPARE(handler.received.first(), *KudomatViewMV::feedbackMailURL(u"support@example.com"_s, u"Brivel"_s));
    QVERIFY2(!flow.closed(), "the answer comes after open() returned");
    // The flow closes only once the system's answer arrives, after contact() has returned.
    QTRY_VERIFY(flow.closed());
    // Unset before `handler` is destroyed at the end of scope, so later tests cannot reach a dead
    // object.
    QDesktopServices::unsetUrlHandler(u"mailto"_s);
}

void KudomatViewMVTest::answerAfterTheFlowIsGone()
{
    // Two flows on one opener: the first is closed by its host while its mail is being opened,
    // the second asks after it. Each answer reaches its own flow only.
    RecordingUrlOpener opener;
    // Holding opens keeps the first flow's request pending until after that flow is destroyed.
    opener.holds = true;
    auto gone = std::make_unique<KudomatViewMV>();
    gone->setConfiguration(configuration());
    gone->setUrlOpener(&opener);
    gone->answerNo();
    gone->contact();
    KudomatViewMV open;
    open.setConfiguration(configuration());
    open.setUrlOpener(&opener);
    QSignalSpy dismissed(&open, &KudomatViewMV::dismissRequested);
    // Confirms below that the first flow really is gone before its answer is given.
    QPointer<KudomatViewMV> watch(gone.get());
    gone.reset();
    QVERIFY(!watch);

    // The pending mail is opened and logged, but its answer must not close or dismiss the second
    // flow.
    opener.completePending(true);
    QCOMPARE(opener.openedUrls().size(), 1);
    QCOMPARE(dismissed.size(), 0);
    QVERIFY(!open.closed());

    open.answerNo();
    open.contact();
    // Only now does an answer belong to the second flow, which closes and asks to be dismissed
    // once.
    opener.completePending(true);
    QCOMPARE(opener.openedUrls().size(), 2);
    QCOMPARE(dismissed.size(), 1);
    QVERIFY(open.closed());
}

QTEST_MAIN(KudomatViewMVTest)
#include "KudomatViewMVTest.moc"
