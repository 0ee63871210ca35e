/*
 * Checks equality of view contexts: two details contexts are equal, and selection contexts compare
 * the whole theme, so a change in order alone makes them differ. A details context carries no
 * theme.
 */
#include "Core/Presentation/ViewContext.h"

#include <QTest>

using namespace Qt::StringLiterals;

class ViewContextTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void equality()
    {
        Theme theme;
        theme.id = u"t1"_s;
        theme.name = u"Knights"_s;
        theme.order = 1;
        Theme reordered = theme;
        reordered.order = 2;

        QCOMPARE(ViewContext::details(), ViewContext::details());
        QCOMPARE(ViewContext::selection(theme), ViewContext::selection(theme));
        QVERIFY(ViewContext::selection(theme) != ViewContext::selection(reordered));
        QVERIFY(ViewContext::selection(theme) != ViewContext::details());
        // Checked both ways round, so the inequality holds whichever side is the selection.
        QVERIFY(ViewContext::details() != ViewContext::selection(theme));
        QVERIFY(ViewContext::selection(theme).theme() == theme);
        QVERIFY(!ViewContext::details().theme());
    }
};

QTEST_GUILESS_MAIN(ViewContextTest)
#include "ViewContextTest.moc"
