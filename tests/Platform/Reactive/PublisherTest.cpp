/*
 * Tests the Subject, CurrentValueSubject and WeakSubject publishers through Recorder and sink
 * subscribers. A value reaches only subscribers present when it is sent. A first failure ends the
 * stream and is replayed to later subscribers. Cancelling inside a callback stops only that
 * subscription, and a source given to setSource is destroyed once no subscription is left, while
 * the subject still lives. A CurrentValueSubject replays its latest value on subscribing, and a
 * WeakSubject delivers only while something still holds the stream.
 */
#include "Platform/Reactive/Publisher.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Reactive;

class PublisherTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyPresentSubscribersReceive();
    void failureEndsTheStream();
    void cancelInsideCallback();
    void lastCancelReleasesSource();
    void currentValueReplaysToNewSubscribers();
    void weakSubjectDropsAfterRelease();
};

void PublisherTest::onlyPresentSubscribersReceive()
{
    Subject<int> subject;
    subject.send(1); // nobody listens: lost
    Recorder<int> early(subject.publisher());
    subject.send(2);
    Recorder<int> late(subject.publisher());
    subject.send(3);
    // early joined before 2 and late before 3, so each saw only what was sent after it subscribed.
    QCOMPARE(early.values, (std::vector<int>{2, 3}));
    QCOMPARE(late.values, (std::vector<int>{3}));
    early.subscription.cancel();
    subject.send(4);
    // Still 2 after cancelling: 4 went only to late.
    QCOMPARE(early.values.size(), 2u);
    QCOMPARE(late.values.back(), 4);
}

void PublisherTest::failureEndsTheStream()
{
    Subject<int> subject;
    Recorder<int> recorder(subject.publisher());
    // The first failure ends the stream; the later send and second failure have no effect.
    subject.fail(ServiceError(u"denied"_s));
    subject.send(5);
    subject.fail(ServiceError(u"again"_s));
    QVERIFY(recorder.values.empty());
    // An outer value means the stream ended; the inner value holds the error it ended with.
    QVERIFY(recorder.completion && recorder.completion->has_value());
    QCOMPARE((*recorder.completion)->description(), u"denied"_s);

    // A late subscriber learns how the stream ended.
    Recorder<int> late(subject.publisher());
    // Set at once on subscribing: the ending is replayed, not waited for.
    QCOMPARE((*late.completion)->description(), u"denied"_s);
}

void PublisherTest::cancelInsideCallback()
{
    Subject<int> subject;
    std::vector<int> seen;
    // Declared before the sink so the lambda can capture it by reference and cancel the
    // Cancellable assigned to it.
    Cancellable self;
    Recorder<int> other(subject.publisher());
    self = subject.publisher().sink([&](const int &v) {
        seen.push_back(v);
        self.cancel(); // ends this subscription from inside its own callback
    });
    subject.send(1);
    subject.send(2);
    QCOMPARE(seen, (std::vector<int>{1}));
    // other still gets 2, so a cancel during delivery leaves the other subscribers untouched.
    QCOMPARE(other.values, (std::vector<int>{1, 2}));
}

void PublisherTest::lastCancelReleasesSource()
{
    // Kept outside Source so the count can still be read after Source is destroyed.
    auto released = std::make_shared<int>(0);
    struct Source
    {
        std::shared_ptr<int> counter;
        ~Source() { ++*counter; }
    };
    Subject<int> subject;
    auto source = std::make_shared<Source>();
    source->counter = released;
    // Moving the pointer leaves the subject holding the only reference, so only its release can
    // run ~Source.
    subject.setSource(std::move(source));
    {
        Recorder<int> a(subject.publisher());
        Recorder<int> b(subject.publisher());
        a.subscription.cancel();
        // b still subscribes, so the source is kept.
        QCOMPARE(*released, 0);
    }
    // b's destructor at the end of the block ended the last subscription, and the source went with
    // it while subject still lives.
    QCOMPARE(*released, 1);
}

void PublisherTest::currentValueReplaysToNewSubscribers()
{
    // The initial value is delivered to first on subscribing.
    CurrentValueSubject<QString> subject(u"none"_s);
    Recorder<QString> first(subject.publisher());
    subject.send(u"a"_s);
    subject.send(u"a"_s); // equal values are sent again
    Recorder<QString> second(subject.publisher());
    QCOMPARE(first.values, (std::vector<QString>{u"none"_s, u"a"_s, u"a"_s}));
    // A new subscriber gets only the current value, not the history.
    QCOMPARE(second.values, (std::vector<QString>{u"a"_s}));
    QCOMPARE(subject.value(), u"a"_s);
}

void PublisherTest::weakSubjectDropsAfterRelease()
{
    WeakSubject<int> weak;
    std::vector<int> seen;
    Cancellable subscription;
    {
        Subject<int> subject;
        // The weak handle does not keep the subject alive past this block.
        weak = subject.weak();
        subscription = subject.publisher().sink([&](const int &v) { seen.push_back(v); });
        weak.send(1);
    }
    // The subscription still holds the stream, so sends still arrive until it is cancelled.
    weak.send(2);
    subscription.cancel();
    // After the cancel nothing holds the stream, so 3 is dropped.
    weak.send(3);
    QCOMPARE(seen, (std::vector<int>{1, 2}));
}

QTEST_GUILESS_MAIN(PublisherTest)
#include "PublisherTest.moc"
