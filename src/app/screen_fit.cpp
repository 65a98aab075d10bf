/*
 * Lays a fixed-size design on a screen: fitDesign picks one uniform factor and a centred
 * rectangle, and toScreen maps design points through both.
 */
#include "app/screen_fit.h"

#include <algorithm>
#include <cmath>

QPoint ScreenFit::toScreen(QPoint designPoint) const
{
    return design.topLeft() + designPoint * factor;
}

ScreenFit fitDesign(QSize screen, QSize design)
{
    // An empty screen or design gets factor 1 at the origin, so nothing is divided by zero.
    if (screen.isEmpty() || design.isEmpty())
        return ScreenFit{1, QRect(QPoint(0, 0), design)};
    const qreal factor = std::min(qreal(screen.width()) / design.width(), qreal(screen.height()) / design.height());
    // The side that limits the factor fills the screen exactly; the other is rounded.
    const QSize scaled(std::min(screen.width(), int(std::lround(design.width() * factor))),
                       std::min(screen.height(), int(std::lround(design.height() * factor))));
    // For 1920 x 1080 and 1024 x 768: factor 1.40625, scaled 1440 x 1080, origin (240, 0).
    const QPoint origin((screen.width() - scaled.width()) / 2, (screen.height() - scaled.height()) / 2);
    return ScreenFit{factor, QRect(origin, scaled)};
}
