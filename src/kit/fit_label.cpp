#include "kit/fit_label.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

QRect FitLabel::textRect() const
{
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // A label with a frame and no indent of its own (the value boxes, by their border) keeps its
    // text half an 'x' in from the sides it is aligned to.
    int m = indent();
    if (m < 0 && frameWidth() > 0)
        m = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (m > 0) {
        const Qt::Alignment align =
            QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
        if (align & Qt::AlignLeft)
            r.setLeft(r.left() + m);
        if (align & Qt::AlignRight)
            r.setRight(r.right() - m);
        if (align & Qt::AlignTop)
            r.setTop(r.top() + m);
        if (align & Qt::AlignBottom)
            r.setBottom(r.bottom() - m);
    }
    return r;
}

QFont FitLabel::fittedFont() const
{
    QFont fitted = font();
    const int room = textRect().width();
    const auto needed = [&fitted, this] { return QFontMetrics(fitted).horizontalAdvance(text()); };
    const int natural = needed();
    if (natural <= room || natural == 0)
        return fitted;
    // The size in proportion first; hinted advances do not shrink exactly in proportion, so then a
    // pixel at a time until the text fits or the smallest size is reached.
    const qreal scale = std::max(kSmallestScale, qreal(room) / natural);
    if (fitted.pixelSize() > 0) {
        const int smallest = std::max(1, int(fitted.pixelSize() * kSmallestScale));
        fitted.setPixelSize(std::max(smallest, int(fitted.pixelSize() * scale)));
        while (fitted.pixelSize() > smallest && needed() > room)
            fitted.setPixelSize(fitted.pixelSize() - 1);
    } else {
        fitted.setPointSizeF(fitted.pointSizeF() * scale);
    }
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
    // text in the smaller font, where the label would put it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(fitted);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(textRect(), static_cast<int>(alignment()), text());
}

#include "moc_fit_label.cpp"
