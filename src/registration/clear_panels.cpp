/*
 * Returns the registration card's roll summary and its count and weight panels to their empty
 * state.
 */
#include "registration/registration.h"

#include "kit/station_window.h"
#include "kit/text_box.h"

#include <QLabel>

void Registration::ClearRollSummary()
{
    for (int i = 0; i <= 7; ++i)
        w.ui.LBDPoor[i]->setText(QString());
    // Labels 8 to 10 show "0" rather than blank.
    for (int i = 8; i <= 10; ++i)
        w.ui.LBDPoor[i]->setText(QStringLiteral("0"));
}

void Registration::ClearCountPanel()
{
    for (TextBox *box : w.ui.txtPoor_SUB1)
        box->setText(QString());
    // Label 13 holds the count total, so it returns to "0" with the boxes.
    w.ui.LBDPoor[13]->setText(QStringLiteral("0"));
}

void Registration::ClearWeightPanel()
{
    for (TextBox *box : w.ui.txtPoor_SUB2)
        box->setText(QString());
    w.ui.LBDPoor[12]->setText(QStringLiteral("0"));
}
