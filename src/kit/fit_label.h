#pragma once

#include <QLabel>

// A value box for names of any length (customers, fabrics, combos): a text wider than the box is
// drawn in a smaller font, down to kSmallestScale of the box's own, so it reads whole instead of
// being cut off at the edge. Only text that still does not fit is cut.
class FitLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr double kSmallestScale = 0.7;

    using QLabel::QLabel;

    // The font the text is drawn in now: the label's own when the text fits textRect().
    QFont fittedFont() const;
    // Where the text is drawn, as QLabel draws it: the contents less the margin and the indent.
    // What fits is measured against this, so a text is shrunk as soon as a letter would be cut.
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
