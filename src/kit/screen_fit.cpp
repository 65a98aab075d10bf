#include "kit/screen_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

QPoint ScreenFit::toScreen(QPoint designPoint) const
{
    return design.topLeft() + designPoint * factor;
}

ScreenFit fitDesign(QSize screen, QSize design)
{
    if (screen.isEmpty() || design.isEmpty())
        return ScreenFit{1, QRect(QPoint(0, 0), design)};
    const qreal factor = std::min(qreal(screen.width()) / design.width(), qreal(screen.height()) / design.height());
    // The side that limits the factor fills the screen exactly; the other is rounded.
    const QSize scaled(std::min(screen.width(), int(std::lround(design.width() * factor))),
                       std::min(screen.height(), int(std::lround(design.height() * factor))));
    const QPoint origin((screen.width() - scaled.width()) / 2, (screen.height() - scaled.height()) / 2);
    return ScreenFit{factor, QRect(origin, scaled)};
}

namespace {

// Whether a side of n device pixels, taken by Qt at this factor as a whole number of its own
// pixels, comes back as the same n device pixels; rounded as Qt rounds sizes both ways.
bool mapsBackExactly(int n, qreal factor)
{
    return qRound(qRound(n * (qreal(1) / factor)) * factor) == n;
}

} // namespace

qreal wholePixelScaleFactor(QSize screen, qreal factor)
{
    if (screen.isEmpty() || factor <= 1)
        return factor;
    if (mapsBackExactly(screen.width(), factor) && mapsBackExactly(screen.height(), factor))
        return factor;
    // A side of n device pixels that Qt takes as l of its own maps back to n at the factors f with
    // n - 0.5 <= l * f < n + 0.5 (a window of l is n) and l - 0.5 <= n / f < l + 0.5 (Qt still
    // takes the side as l). The factors that do it for both sides form one interval around the
    // fit's factor, or none.
    qreal low = 0;
    qreal high = std::numeric_limits<qreal>::max();
    for (const int n : {screen.width(), screen.height()}) {
        const qreal l = qRound(n / factor);
        low = std::max({low, (n - 0.5) / l, n / (l + 0.5)});
        high = std::min({high, (n + 0.5) / l, n / (l - 0.5)});
    }
    // Nearest the fit's factor, a quarter of the interval in from its ends so that the rounding
    // of the factor's own digits cannot put it out.
    const qreal margin = (high - low) / 4;
    const qreal chosen = std::clamp(factor, low + margin, high - margin);
    if (low >= high || !mapsBackExactly(screen.width(), chosen) || !mapsBackExactly(screen.height(), chosen))
        return factor;
    return chosen;
}
