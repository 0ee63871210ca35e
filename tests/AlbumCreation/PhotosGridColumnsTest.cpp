/*
 * Checks the widths that the photos grid gives its columns. It covers the pictures grid's own spec
 * of two flexible columns, and `gridColumnWidths` for a given total width and spacing, with
 * minimums, a capped column and an empty list. Rows marked `picturesGrid` also check that
 * `PhotosGrid::columnWidth` returns the first width.
 */
#include "AlbumCreation/PhotosGridColumns.h"

#include <QTest>

namespace {
// The pictures grid: two flexible columns of at least 10 points, no maximum.
const QList<GridColumn> twoFlexible{GridColumn{10, std::nullopt}, GridColumn{10, std::nullopt}};
} // namespace

class PhotosGridColumnsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoFlexibleColumns();
    void widths_data();
    void widths();
};

void PhotosGridColumnsTest::twoFlexibleColumns()
{
    QCOMPARE(photosGridColumns(), twoFlexible);
    QCOMPARE(PhotosGrid().columnCount(), 2);
}

void PhotosGridColumnsTest::widths_data()
{
    QTest::addColumn<QList<GridColumn>>("columns");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("spacing");
    QTest::addColumn<QList<qreal>>("expected");
    QTest::addColumn<bool>("picturesGrid"); // also the pictures grid's layout (spacing 8)
    // 358 minus one 8-point gap leaves 350, split as 175 and 175. 1008 minus 8 leaves 1000, so
    // each column gets 500.
    QTest::newRow("phone width") << twoFlexible << 358.0 << 8.0 << QList<qreal>{175, 175} << true;
    QTest::newRow("wide window") << twoFlexible << 1008.0 << 8.0 << QList<qreal>{500, 500} << true;
    // 20 minus 8 leaves 12, or 6 per column, which is below the minimum, so each column is held at
    // 10 and the row overflows.
    QTest::newRow("narrow: at least 10 each") << twoFlexible << 20.0 << 8.0 << QList<qreal>{10, 10} << true;
    QTest::newRow("no room") << twoFlexible << 0.0 << 8.0 << QList<qreal>{10, 10} << true;
    // 208 minus 8 leaves 200, or 100 per column. The first column is capped at 50 and the spare 50
    // is not given to the second column.
    QTest::newRow("capped column") << QList<GridColumn>{{10, 50.0}, {10, std::nullopt}} << 208.0 << 8.0
                                   << QList<qreal>{50, 100} << false;
    QTest::newRow("none") << QList<GridColumn>{} << 100.0 << 8.0 << QList<qreal>{} << false;
}

void PhotosGridColumnsTest::widths()
{
    QFETCH(QList<GridColumn>, columns);
    QFETCH(qreal, width);
    QFETCH(qreal, spacing);
    QFETCH(QList<qreal>, expected);
    QFETCH(bool, picturesGrid);
    QCOMPARE(gridColumnWidths(columns, width, spacing), expected);
    // The pictures grid uses spacing 8, so only rows with that spacing and the two flexible
    // columns also check it.
    if (picturesGrid)
        QCOMPARE(PhotosGrid().columnWidth(width), expected.first());
}

QTEST_GUILESS_MAIN(PhotosGridColumnsTest)
#include "PhotosGridColumnsTest.moc"
