/*
 * Checks BrivelAlert, a value that pairs an alert kind with an integer count, and
 * BrivelAlertState, which holds the current alert and a presented flag. The data rows fix the
 * exact title, message and button text for each kind, including how counts are printed. The texts
 * test also reads the button through both meta-properties and round-trips the kind name. Equality
 * and fromString are checked on their own, and the state test follows a raise-and-close sequence
 * while watching isPresentedChanged.
 */
#include "Core/Presentation/BrivelAlert.h"
#include "Look/BrivelAlertState.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class BrivelAlertTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void texts_data()
    {
        // BrivelAlert is used as a column type, so it has to be known to the meta-type system for
        // QFETCH to work.
        QTest::addColumn<BrivelAlert>("alert");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("button");
        QTest::newRow("minimum pictures 8") << BrivelAlert::minimumPictures(8) << u"More pictures required"_s
                                            << u"A minimum of 8 photos are needed to train your photo for adventures"_s << u"Ok, I will add more pictures"_s;
        // The two limit messages differ in spacing after "max:": generationLimit puts a blank
        // there and trainingLimit none. These rows pin that difference, so changing either
        // template breaks them.
        QTest::newRow("generation limit: blank after the colon") << BrivelAlert::generationLimit(3)
                                                                 << u"Max weekly generations reached"_s << u"Sorry, limit of generation reached this week (max: 3)"_s
                                                                 << u"I understand"_s;
        QTest::newRow("training limit: no blank after the colon") << BrivelAlert::trainingLimit(3)
                                                                  << u"Max weekly training reached"_s << u"Sorry, limit of training reached this week (max:3)"_s
                                                                  << u"I understand"_s;
        // Counts are inserted as they are: zero stays "0", -2 keeps its sign, and 1234567 is
        // printed without thousands separators.
        QTest::newRow("zero") << BrivelAlert::generationLimit(0) << u"Max weekly generations reached"_s
                              << u"Sorry, limit of generation reached this week (max: 0)"_s << u"I understand"_s;
        QTest::newRow("negative keeps its sign") << BrivelAlert::trainingLimit(-2) << u"Max weekly training reached"_s
                                                 << u"Sorry, limit of training reached this week (max:-2)"_s << u"I understand"_s;
        QTest::newRow("large, no grouping") << BrivelAlert::minimumPictures(1234567) << u"More pictures required"_s
                                            << u"A minimum of 1234567 photos are needed to train your photo for adventures"_s
                                            << u"Ok, I will add more pictures"_s;
        // The kinds without a count (unknown, emptyName, pictureAlreadyUsed, generationRequested)
        // have fixed texts.
        QTest::newRow("unknown") << BrivelAlert::unknown() << u"Oops"_s
                                 << u"Sorry something went wrong, please try again or contact us"_s << u"Ok"_s;
        QTest::newRow("empty name") << BrivelAlert::emptyName() << u"Missing album name"_s
                                    << u"Please add a name to create your album"_s << u"Ok, I will write a name"_s;
        QTest::newRow("picture already used") << BrivelAlert::pictureAlreadyUsed() << u"Picture Already Used"_s
                                              << u"In order to facilitate your album's training for images generation, we need a different picture. Please select a new one."_s
                                              << u"Choose another picture"_s;
        QTest::newRow("generation requested") << BrivelAlert::generationRequested() << u"Generation requested"_s
                                              << u"We launched the generation of your photos. We will send a push notification when ready, then check \"Generations\" tab to enjoy the results!"_s
                                              << u"Okay"_s;
    }
    void texts()
    {
        QFETCH(BrivelAlert, alert);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, button);
        QCOMPARE(alert.title(), title);
        QCOMPARE(alert.message(), message);
        QCOMPARE(alert.buttonTitle(), button);
        // QML reads the button under both names.
        const QMetaObject &meta = BrivelAlert::staticMetaObject;
        // readOnGadget reads straight from the value, so both buttonText and buttonTitle must be
        // declared on BrivelAlert and must give the same string.
        QCOMPARE(meta.property(meta.indexOfProperty("buttonText")).readOnGadget(&alert), QVariant(button));
        QCOMPARE(meta.property(meta.indexOfProperty("buttonTitle")).readOnGadget(&alert), QVariant(button));
        // The name round-trips with its count.
        QVERIFY(BrivelAlert::fromString(BrivelAlert::toString(alert.kind()), alert.value()) == alert);
    }

    void equalityGoesByCaseAndCount()
    {
        // Equality needs both the kind and the count to match: generationLimit 3 against 4
        // differs, and generationLimit against trainingLimit with the same 3 differs too.
        QCOMPARE(BrivelAlert::generationLimit(3), BrivelAlert::generationLimit(3));
        QVERIFY(BrivelAlert::generationLimit(3) != BrivelAlert::generationLimit(4));
        QVERIFY(BrivelAlert::generationLimit(3) != BrivelAlert::trainingLimit(3));
        // For a kind without a count, the 9 passed to fromString makes no difference to equality.
        QVERIFY(BrivelAlert::fromString(u"emptyName"_s, 9) == BrivelAlert::emptyName());
        // Kind names are matched exactly, so the capitalised form gives an empty result.
        QVERIFY(!BrivelAlert::fromString(u"EmptyName"_s));
    }

    void stateRaisesAndCloses()
    {
        // A new state starts with the presented flag off.
        BrivelAlertState state;
        QVERIFY(!state.isPresented());
        // Flag set without a case: every text is empty.
        state.setPresented(true);
        QCOMPARE(state.title(), QString());
        QCOMPARE(state.message(), QString());
        QCOMPARE(state.buttonTitle(), QString());
        state.setPresented(false);

        // The spy is attached only after the manual toggles above, so the count of 1 below comes
        // from raise alone.
        QSignalSpy presented(&state, &BrivelAlertState::isPresentedChanged);
        // raise stores the alert and sets the flag in one call, emitting isPresentedChanged once.
        state.raise(BrivelAlert::minimumPictures(3));
        QVERIFY(state.isPresented());
        QCOMPARE(state.title(), u"More pictures required"_s);
        QCOMPARE(presented.count(), 1);

        // Closing keeps the case.
        state.setPresented(false);
        // Closing only clears the flag; alert() still returns the last case.
        QVERIFY(state.alert() == BrivelAlert::minimumPictures(3));
        // raise also takes a kind name; the state exposes the button text under buttonText as well
        // as buttonTitle.
        state.raise(u"generationRequested"_s);
        QCOMPARE(state.buttonTitle(), u"Okay"_s);
        QCOMPARE(state.property("buttonText").toString(), u"Okay"_s);
        state.raise(u"nothing"_s); // unknown names change nothing
        QVERIFY(state.alert() == BrivelAlert::generationRequested());
    }
};

// No rendering is involved, so no GUI application is needed.
QTEST_GUILESS_MAIN(BrivelAlertTest)
#include "BrivelAlertTest.moc"
