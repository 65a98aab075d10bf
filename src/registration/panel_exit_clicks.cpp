/*
 * The exit buttons of both panels: each empties its panel before hiding it.
 */
#include "registration/registration.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"

void Registration::SPPoor_SUB1_EXIT_Click()
{
    ClearCountPanel();
    w.ui.SPPoor_SUB1->hide();
}

void Registration::SPPoor_SUB2_EXIT_Click()
{
    ClearWeightPanel();
    w.ui.SPPoor_SUB2->hide();
}
