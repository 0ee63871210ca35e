#include "AlbumCreation/PhotosGridColumns.h"

#include <QTest>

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
    const QList<GridColumn> expected{GridColumn{10, std::nullopt}, GridColumn{10, std::nullopt}};
    QCOMPARE(photosGridColumns(), expected);
    QCOMPARE(&photosGridColumns(), &photosGridColumns()); // built once
    QCOMPARE(PhotosGrid().columnCount(), 2);
}

void PhotosGridColumnsTest::widths_data()
{
    QTest::addColumn<QList<GridColumn>>("columns");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("spacing");
    QTest::addColumn<QList<qreal>>("expected");
    const QList<GridColumn> photos = photosGridColumns();
    QTest::newRow("phone width") << photos << 358.0 << 8.0 << QList<qreal>{175, 175};
    QTest::newRow("wide window") << photos << 1008.0 << 8.0 << QList<qreal>{500, 500};
    QTest::newRow("narrow: at least 10 each") << photos << 20.0 << 8.0 << QList<qreal>{10, 10};
    QTest::newRow("no room") << photos << 0.0 << 8.0 << QList<qreal>{10, 10};
    QTest::newRow("capped column") << QList<GridColumn>{{10, 50.0}, {10, std::nullopt}} << 208.0 << 8.0
                                   << QList<qreal>{50, 100};
    QTest::newRow("none") << QList<GridColumn>{} << 100.0 << 8.0 << QList<qreal>{};
}

void PhotosGridColumnsTest::widths()
{
    QFETCH(QList<GridColumn>, columns);
    QFETCH(qreal, width);
    QFETCH(qreal, spacing);
    QFETCH(QList<qreal>, expected);
    QCOMPARE(gridColumnWidths(columns, width, spacing), expected);
    if (columns == photosGridColumns() && spacing == PhotosGrid::DefaultSpacing)
        QCOMPARE(PhotosGrid().columnWidth(width), expected.first());
}

QTEST_GUILESS_MAIN(PhotosGridColumnsTest)
#include "PhotosGridColumnsTest.moc"
