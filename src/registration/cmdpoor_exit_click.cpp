#include "registration/registration.h"

#include "app/frmfac.h"
#include "app/panel3d.h"
#include "app/text_box.h"

void Registration::CMDPoor_EXIT_Click()
{
    ClearRollSummary();
    ClearCountPanel();
    ClearWeightPanel();
    w.ClearMergePanel();
    w.ui.SPPoor->hide();
    w.showPanel(w.ui.SPBarcode);
    // The next scan or keypad entry starts a new roll number.
    w.ui.TxtBarcode->setText(QString());
    w.ui.TxtBarcode->setFocus();
}
