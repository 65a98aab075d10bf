#include "lookup/roll_lookup.h"

#include "app/frmfac.h"
#include "app/panel3d.h"
#include "app/text_box.h"

void RollLookup::CmdBarCode_Cancel_Click()
{
    w.ui.TxtBarcode->setText(QString());
    w.ui.SPBarcode->hide();
}
