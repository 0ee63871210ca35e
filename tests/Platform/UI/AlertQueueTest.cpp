/*
 * Tests AlertQueue through its public calls. Requests are served first in, first out, even when
 * two have the same text, and current() reports only the head. Answering the head's id emits
 * answered with that id and the button index, then moves on to the next request. An id that was
 * already answered or withdrawn is ignored. Withdrawing a request behind the head leaves both the
 * head and currentChanged untouched.
 */
#include "Platform/UI/AlertQueue.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class AlertQueueTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void errorsQueueInOrderEqualOnesIncluded()
    {
        AlertQueue queue;
        QSignalSpy answered(&queue, &AlertQueue::answered);
        queue.showError(u"Disk full"_s);
        queue.showError(u"Disk full"_s);
        // The third request gives its second button as a map holding text and role, so the test
        // can check that the role comes back through roleText().
        queue.showAlert(u"Later"_s, u"m"_s, {u"A"_s, QVariantMap{{u"text"_s, u"B"_s}, {u"role"_s, u"cancel"_s}}});
        QCOMPARE(queue.count(), 3);

        AlertRequest head = queue.current();
        QCOMPARE(head.title, u"Error"_s);
        QCOMPARE(head.message, u"Disk full"_s);
        const QList<AlertButton> buttons = head.buttons;
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.at(0).text, u"Close"_s);

        const int first = head.id;
        queue.answer(first, 0);
        QCOMPARE(answered.count(), 1);
        QCOMPARE(answered.at(0), (QVariantList{first, 0}));
        head = queue.current();
        QCOMPARE(head.message, u"Disk full"_s);
        // Equal texts still get distinct ids, so the second "Disk full" is a new request and not
        // the first one shown again.
        QVERIFY(head.id != first);

        queue.answer(first, 0); // answered already: nothing happens
        QCOMPARE(answered.count(), 1);
        queue.answer(head.id, 0);
        const QList<AlertButton> third = queue.current().buttons;
        QCOMPARE(third.at(1).roleText(), u"cancel"_s);
    }

    void withdrawingKeepsTheOrderOfTheRest()
    {
        AlertQueue queue;
        const int a = queue.showAlert(u"A"_s, {});
        const int b = queue.showAlert(u"B"_s, {});
        const int c = queue.showAlert(u"C"_s, {});
        QSignalSpy current(&queue, &AlertQueue::currentChanged);
        queue.withdraw(b);
        QCOMPARE(current.count(), 0); // the head did not change
        QVERIFY(!queue.contains(b));
        queue.answer(a, 7); // out of range: closed without a button
        QCOMPARE(queue.current().id, c);
        QCOMPARE(queue.current().buttons.size(), 1); // the default "OK"
        queue.answer(c, 0);
        QCOMPARE(queue.current(), AlertRequest()); // none: the empty request, id 0
    }
};

QTEST_GUILESS_MAIN(AlertQueueTest)
#include "AlertQueueTest.moc"
