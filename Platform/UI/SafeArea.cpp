/*
 * Holds a window's three insets. Each setter clamps to zero or more and emits the shared changed()
 * only on a real change.
 */
#include "Platform/UI/SafeArea.h"

#include <QtMath>

SafeArea::SafeArea(QObject *parent)
    : QObject(parent)
{
}

namespace {
bool change(qreal &field, qreal value)
{
    value = qMax<qreal>(0, value);
    // Adding 1 lets qFuzzyCompare handle values at zero.
    if (qFuzzyCompare(field + 1, value + 1))
        return false;
    field = value;
    return true;
}
} // namespace

void SafeArea::setTop(qreal value)
{
    if (change(m_top, value))
        Q_EMIT changed();
}

void SafeArea::setBottom(qreal value)
{
    if (change(m_bottom, value))
        Q_EMIT changed();
}

void SafeArea::setTabBar(qreal value)
{
    if (change(m_tabBar, value))
        Q_EMIT changed();
}
