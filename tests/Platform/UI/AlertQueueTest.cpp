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
        queue.showAlert(u"Later"_s, u"m"_s, {u"A"_s, QVariantMap{{u"text"_s, u"B"_s}, {u"role"_s, u"cancel"_s}}});
        QCOMPARE(queue.count(), 3);

        QVariantMap head = queue.current();
        QCOMPARE(head.value(u"title"_s).toString(), u"Error"_s);
        QCOMPARE(head.value(u"message"_s).toString(), u"Disk full"_s);
        const QVariantList buttons = head.value(u"buttons"_s).toList();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.at(0).toMap().value(u"text"_s).toString(), u"Close"_s);

        const int first = head.value(u"id"_s).toInt();
        queue.answer(first, 0);
        QCOMPARE(answered.count(), 1);
        QCOMPARE(answered.at(0), (QVariantList{first, 0}));
        head = queue.current();
        QCOMPARE(head.value(u"message"_s).toString(), u"Disk full"_s);
        QVERIFY(head.value(u"id"_s).toInt() != first);

        queue.answer(first, 0); // answered already: nothing happens
        QCOMPARE(answered.count(), 1);
        queue.answer(head.value(u"id"_s).toInt(), 0);
        const QVariantList third = queue.current().value(u"buttons"_s).toList();
        QCOMPARE(third.at(1).toMap().value(u"role"_s).toString(), u"cancel"_s);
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
        QCOMPARE(queue.current().value(u"id"_s).toInt(), c);
        QCOMPARE(queue.current().value(u"buttons"_s).toList().size(), 1); // the default "OK"
    }
};

QTEST_GUILESS_MAIN(AlertQueueTest)
#include "AlertQueueTest.moc"
