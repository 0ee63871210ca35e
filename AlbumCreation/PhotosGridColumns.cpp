/*
 * Shares a grid's width among its columns within each column's own limits; the pictures grid uses
 * two such columns.
 */
#include "AlbumCreation/PhotosGridColumns.h"

#include <algorithm>

const QList<GridColumn> &photosGridColumns()
{
    static const QList<GridColumn> columns{GridColumn{10, std::nullopt}, GridColumn{10, std::nullopt}};
    return columns;
}

QList<qreal> gridColumnWidths(const QList<GridColumn> &columns, qreal width, qreal spacing)
{
    QList<qreal> widths;
    if (columns.isEmpty())
        return widths;
    // For 390 points with spacing 8, each column gets (390 - 8) / 2 = 191; at 20 points each share
    // is 6, which is then raised to the 10-point minimum.
    const qreal share = std::max<qreal>(0, width - spacing * (columns.size() - 1)) / columns.size();
    for (const GridColumn &column : columns) {
        qreal w = std::max(share, column.minimumWidth);
        if (column.maximumWidth)
            w = std::min(w, std::max(*column.maximumWidth, column.minimumWidth));
        widths.append(w);
    }
    return widths;
}

qreal PhotosGrid::columnWidth(qreal width) const
{
    return gridColumnWidths(photosGridColumns(), width, DefaultSpacing).value(0);
}
