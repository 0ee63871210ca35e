/*
 * Builds the screens' vertical two-stop background gradient from the flavour's top and bottom
 * colours.
 */
#include "Look/AppBackgroundGradient.h"

#include "Core/Flavour/FlavourColors.h"

QGradientStops appBackgroundGradientStops(Flavour flavour)
{
    const FlavourColors &colors = FlavourColors::of(flavour);
    return {{0.0, colors.backgroundTop}, {1.0, colors.backgroundBottom}};
}

QLinearGradient appBackgroundGradient(const QRectF &rect, Flavour flavour)
{
    // For a rect of (0, 0, 100, 200) the line runs from (50, 0) to (50, 200), so stop 0 is the top
    // colour.
    QLinearGradient gradient(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
    gradient.setStops(appBackgroundGradientStops(flavour));
    return gradient;
}
