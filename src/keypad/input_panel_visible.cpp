#include "keypad/keypad.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"

bool Keypad::inputPanelVisible() const
{
    // A panel's own visible state: the registration panels count even while the card that
    // holds them is hidden, and which panel holds the target box is not asked.
    const Controls &ui = w.ui;
    for (const QWidget *panel :
         {static_cast<QWidget *>(ui.SP2), static_cast<QWidget *>(ui.SPFAB_MERGE), static_cast<QWidget *>(ui.SPBarcode),
          static_cast<QWidget *>(ui.SPPoor_SUB1), static_cast<QWidget *>(ui.SPPoor_SUB2)}) {
        if (!panel->isHidden())
            return true;
    }
    return false;
}
