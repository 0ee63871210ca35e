#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

/// Lies under a screen's column and takes the wheel steps nothing above it took: those beside the
/// column on a window wider than a phone, and those between the column's edge and its content.
/// Each goes to the content that scrolls at the step's height, as if the pointer were over it:
/// the outermost visible Flickable of `column` that scrolls vertically, spans that height and
/// lies in the column. A step over that Flickable itself is its own and is left alone.
class MarginWheelArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    /// The item holding the screen's content; null: every step passes through.
    Q_PROPERTY(QQuickItem *column READ column WRITE setColumn NOTIFY columnChanged)

public:
    explicit MarginWheelArea(QQuickItem *parent = nullptr);

    [[nodiscard]] QQuickItem *column() const { return m_column; }
    void setColumn(QQuickItem *column);

Q_SIGNALS:
    void columnChanged();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    // The Flickable a step at `scenePoint` goes to; null when nothing scrolls there or the point
    // lies over it.
    [[nodiscard]] QQuickItem *scrollerAt(QPointF scenePoint) const;

    QPointer<QQuickItem> m_column;
};
