#include "registration/registration.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"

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
