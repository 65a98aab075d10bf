/*
 * Empties the roll-number box and hides its panel.
 */
#include "lookup/roll_lookup.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"

void RollLookup::CmdBarCode_Cancel_Click()
{
    w.ui.TxtBarcode->setText(QString());
    w.ui.SPBarcode->hide();
}
