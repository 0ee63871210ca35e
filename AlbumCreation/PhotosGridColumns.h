#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// One column of a grid: flexible between its minimum and (when present) its maximum width.
struct GridColumn
{
    /// Points.
    qreal minimumWidth = 0;
    /// Points; absent: no maximum.
    std::optional<qreal> maximumWidth;

    friend bool operator==(const GridColumn &, const GridColumn &) = default;
};

/// The pictures grid's columns: two flexible columns of at least 10 points, no maximum. Built
/// once, on first use.
[[nodiscard]] const QList<GridColumn> &photosGridColumns();

/// The widths of `columns` across `width` points with `spacing` points between neighbours: the
/// room left after the spacing is shared equally, and each column is then held to its own
/// minimum and maximum (so narrow grids may overflow rather than squeeze a column below it).
[[nodiscard]] QList<qreal> gridColumnWidths(const QList<GridColumn> &columns, qreal width, qreal spacing);

/// The pictures grid's layout for QML: its column count, spacing and column width.
class PhotosGrid : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// Number of columns of photosGridColumns() (2).
    Q_PROPERTY(int columnCount READ columnCount CONSTANT)
    /// Points between neighbouring cells, across and down: the grid's default.
    Q_PROPERTY(qreal spacing READ spacing CONSTANT)

public:
    /// The platform grid's default spacing between cells (points).
    static constexpr qreal DefaultSpacing = 8;

    using QObject::QObject;
    [[nodiscard]] int columnCount() const { return int(photosGridColumns().size()); }
    [[nodiscard]] qreal spacing() const { return DefaultSpacing; }
    /// The width of each (equal) column of a grid `width` points wide.
    Q_INVOKABLE [[nodiscard]] qreal columnWidth(qreal width) const;
};
