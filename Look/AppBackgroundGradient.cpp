#include "Look/AppBackgroundGradient.h"

QGradientStops appBackgroundGradientStops(Flavour flavour)
{
    if (flavour == Flavour::Quovix)
        return {{0.0, QColor(Qt::black)}, {1.0, QColor(Qt::black)}};
    return {{0.0, QColor(255, 156, 83)}, {1.0, QColor(234, 122, 40)}};
}

QLinearGradient appBackgroundGradient(const QRectF &rect, Flavour flavour)
{
    QLinearGradient gradient(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
    gradient.setStops(appBackgroundGradientStops(flavour));
    return gradient;
}
