#include "signin/sign_in.h"

#include "kit/station_window.h"
#include "kit/worker_grid.h"

#include <QLabel>
#include <QPushButton>

void SignIn::cmdMOVE_Click(int index)
{
    // Page 1 shows column pairs 1 to 4 of the grid, page 2 pairs 5 to 8.
    Controls &ui = w.ui;
    const bool toSecondPage = index == 0;
    ui.SS2->setLeftCol(toSecondPage ? 9 : 1);
    ui.lblEMP_PAGE->setText(toSecondPage ? QStringLiteral("2/2") : QStringLiteral("1/2"));
    ui.cmdMOVE[0]->setEnabled(!toSecondPage);
    ui.cmdMOVE[1]->setEnabled(toSecondPage);
}
