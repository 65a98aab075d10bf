/*
 * Builds a hidden message popup on picture1 with two picture frames in the same rectangle, the
 * first of them hidden, and a key centred below them.
 */
#include "app/window_builders.h"
#include "kit/control_factory.h"
#include "kit/controls.h"
#include "kit/panel3d.h"

#include <QLabel>
#include <QPushButton>

using namespace controls;

void buildMessagePanel(Controls &ui, QWidget *picture1)
{
    ui.SPMSG = panel(picture1, QStringLiteral("SPMSG"), QRect(tw(4260), tw(3840), tw(7005), tw(2175)));
    ui.SPMSG->hide();
    for (int i = 0; i < 2; ++i)
        ui.PMSG[i] = picture(ui.SPMSG, indexed("PMSG", i), QRect(4, 4, tw(7005) - 8, 84));
    ui.PMSG[0]->hide();
    // (width − 191) / 2 centres a key 191 px wide.
    ui.CMDMSG = pictureButton(ui.SPMSG, QStringLiteral("CMDMSG"), {(tw(7005) - 191) / 2, 90});
}
