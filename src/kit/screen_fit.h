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

// The scale factor to give Qt for a factor above 1 on this screen (in device pixels): the factor
// itself, or one within a fraction of a device pixel of it at which the screen is a whole number
// of Qt's pixels both ways. Qt keeps window sizes in whole pixels of its own and rounds them to
// the screen's: at 2560 x 1440 and 1.875 the screen is 1365.33 of them wide, Qt takes it as 1365,
// and a window of 1365 is 2559 device pixels, so the full-screen host would leave the screen's
// last column to the desktop. At 1.87523 the 1365 are 2560 device pixels and the 768 still 1440.
qreal wholePixelScaleFactor(QSize screen, qreal factor);
