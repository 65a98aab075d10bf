#include "app/fit_label.h"

#include <QPainter>

#include <algorithm>

QFont FitLabel::fittedFont() const
{
    QFont fitted = font();
    const int room = contentsRect().width() - 2 * margin() - 2 * indent();
    const int needed = QFontMetrics(fitted).horizontalAdvance(text());
    if (needed <= room || needed == 0)
        return fitted;
    const qreal scale = std::max(kSmallestScale, qreal(room) / needed);
    if (fitted.pixelSize() > 0)
        fitted.setPixelSize(std::max(1, int(fitted.pixelSize() * scale)));
    else
        fitted.setPointSizeF(fitted.pointSizeF() * scale);
    return fitted;
}

void FitLabel::paintEvent(QPaintEvent *event)
{
    const QFont fitted = fittedFont();
    if (fitted == font()) {
        QLabel::paintEvent(event);
        return;
    }
    // The frame as the label draws it (the style sheet's background is already painted), then the
    // text in the smaller font.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(fitted);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}
