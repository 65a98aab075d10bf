/*
 * Routes defect-key and frame clicks to the matching box in each panel, which takes the focus.
 */
#include "registration/registration.h"

#include "kit/station_window.h"
#include "kit/text_box.h"

void Registration::CMD_SUB1_Click(int index)
{
    // Count keys map through countBoxForKey; a negative result moves no focus.
    const int box = countBoxForKey(index);
    if (box >= 0)
        w.ui.txtPoor_SUB1[box]->setFocus();
}

void Registration::SSPPoor_SUB1_Click(int index)
{
    CMD_SUB1_Click(index);
}

void Registration::CMD_SUB2_Click(int index)
{
    if (index >= 0 && index < kDefectKindCount)
        w.ui.txtPoor_SUB2[index]->setFocus();
}

void Registration::SSPPoor_SUB2_Click(int index)
{
    CMD_SUB2_Click(index);
}
