#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the window's design (drawn for one size, 1024 x 768) lies on a screen of another size.
struct ScreenFit {
    qreal factor = 1;  // screen pixels per pixel of the design
    QRect design;      // the design on the screen, in screen pixels; the rest is margin

    // The screen pixel that shows this point of the design.
    QPoint toScreen(QPoint designPoint) const;

    // Who scales. Upwards Qt itself, by its scale factor, so that text and pictures are drawn at
    // the screen's resolution. Qt's painter takes a ratio below 1 for 1 (the widgets come out
    // unscaled and cut off), so downwards the screen host draws the window through a scaled view.
    qreal qtFactor() const { return factor > 1 ? factor : 1; }
    qreal viewFactor() const { return factor < 1 ? factor : 1; }
};

// The design scaled uniformly by the largest factor that fits the screen, fractional factors
// too (1.40625 on 1920 x 1080; below 1 on a smaller screen), and centred. A screen of the
// design's size gets factor 1 and no margin, so it keeps the design's exact layout.
ScreenFit fitDesign(QSize screen, QSize design);
