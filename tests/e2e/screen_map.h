#pragma once

#include "kit/message_boxes.h"
#include "support/station_harness.h"

#include <QPoint>
#include <QRect>
#include <QString>

// Where things lie on the station's screen, learnt from a copy of the station built offscreen in
// this process from the same code: every control has a fixed place in the window, so the centre
// of a control found here by its design name is the spot to touch on the real screen. The map
// runs on its own copy of the demo database; driving it (clickHere) changes only that copy.
class ScreenMap {
public:
    ScreenMap();

    // "" when the map is ready, else why not.
    QString start();

    // The control's rectangle in window coordinates; an empty one when there is no such control.
    QRect rectOf(const QString &name) const;
    QPoint spotOf(const QString &name) const { return rectOf(name).center(); }
    // The centre of a cell of a worker grid (logical column and row from 1), as shown now.
    QPoint cellSpot(const QString &grid, int col, int row) const;

    QString cellText(const QString &grid, int col, int row) const;

    // Drives the map's own station, for screens whose layout depends on what was loaded.
    QString clickHere(const QString &name) { return harness_.click(name); }

    // Where the buttons of a message box lie, as offsets of their centres from the box's
    // bottom-right corner: the station's own dialog lays its buttons out along the bottom edge,
    // right-aligned, whatever the text, so the offsets hold for every box of these buttons.
    struct DialogButtons {
        QPoint yes;
        QPoint no;
        QPoint ok;
    };
    static DialogButtons dialogButtons(MessageBoxes::Buttons buttons);

private:
    StationHarness harness_;
};
