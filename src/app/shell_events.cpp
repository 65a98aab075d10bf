/*
 * Connects the label's double-click, the exit button and the message OK button to handlers that
 * work on the window's shared ui and vars. The double-click toggles the exit-code panel, the exit
 * button closes the window only on the exact code, and OK hides the message panel.
 */
#include "app/shell_events.h"

#include "app/frmfac.h"
#include "kit/click_label.h"
#include "kit/panel3d.h"
#include "kit/text_box.h"

#include <QPushButton>

ShellEvents::ShellEvents(Frmfac &window) : w(window)
{
    QObject::connect(w.ui.LBL, &ClickLabel::doubleClicked, [this] { LBL_DblClick(); });
    QObject::connect(w.ui.cmdEXIT, &QPushButton::clicked, [this] { cmdEXIT_Click(); });
    QObject::connect(w.ui.CMDMSG, &QPushButton::clicked, [this] { CMDMSG_Click(); });
}

void ShellEvents::LBL_DblClick()
{
    // A touch here counts as activity, so the idle return home starts its minute again.
    w.vars.IdleMillis = 0;
    w.vars.keypadTarget.clear();
    // The entry is emptied both ways, so a typed code never stays for the next opening.
    if (!w.ui.SP2->isHidden()) {
        w.ui.SP2->hide();
        w.showPanel(w.ui.SP1);
        w.ui.TXTPW->setText(QString());
    } else {
        w.showPanel(w.ui.SP2);
        w.ui.TXTPW->setText(QString());
        w.ui.TXTPW->setFocus();
    }
}

void ShellEvents::cmdEXIT_Click()
{
    w.vars.IdleMillis = 0;
    if (w.ui.TXTPW->text() == QLatin1String(kExitCode)) {
        w.close();
        return;
    }
    // Any other text sends the screen home with every other panel hidden.
    w.showPanel(w.ui.SP1);
    w.ui.SP2->hide();
    w.ui.SPWORKER->hide();
    w.ui.SPFAB_MERGE->hide();
}

void ShellEvents::CMDMSG_Click()
{
    w.ui.SPMSG->hide();
}
