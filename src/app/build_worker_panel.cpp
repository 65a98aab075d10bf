/*
 * Builds the worker-selection panel in the same rectangle as the home panels. It holds titles, a
 * page counter starting at "1/1", two hidden paging keys, a dividing line, a WorkerGrid, four
 * hidden and disabled room buttons, and a close key.
 */
#include "app/window_builders.h"
#include "kit/button_colors.h"
#include "kit/control_factory.h"
#include "kit/controls.h"
#include "kit/panel3d.h"
#include "kit/worker_grid.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace controls;

void buildWorkerPanel(Controls &ui, QWidget *picture1)
{
    ui.SPWORKER = panel(picture1, QStringLiteral("SPWORKER"), QRect(tw(3070), tw(990), tw(9030), tw(7125)));
    ui.SSPanel26 = panel(ui.SPWORKER, QStringLiteral("SSPanel26"), QRect(6, 6, tw(9030) - 12, tw(7125) - 12));
    QWidget *in = ui.SSPanel26;

    ui.Label12[0] = label(in, indexed("Label12", 0), QStringLiteral("검단사 선택"), QRect(14, 8, 170, 36), Text::Title);
    ui.Label12[1] =
        label(in, indexed("Label12", 1), QStringLiteral("(Choose WORKER)"), QRect(186, 8, 220, 36), Text::Title);
    ui.lblEMP_PAGE =
        label(in, QStringLiteral("lblEMP_PAGE"), QStringLiteral("1/1"), QRect(414, 10, 60, 32), Text::Title);
    ui.lblEMP_PAGE->setAlignment(Qt::AlignCenter);
    ui.cmdMOVE[1] = pictureButton(in, indexed("cmdMOVE", 1), {484, 9});
    // cmdMOVE[1] sits left of cmdMOVE[0].
    ui.cmdMOVE[0] = pictureButton(in, indexed("cmdMOVE", 0), {528, 8});
    for (QPushButton *b : ui.cmdMOVE)
        b->hide();

    ui.Line1 = new QFrame(in);
    ui.Line1->setObjectName(QStringLiteral("Line1"));
    ui.Line1->setFrameShape(QFrame::HLine);
    ui.Line1->setGeometry(10, 48, in->width() - 20, 4);

    ui.SS2 = new WorkerGrid(in);
    ui.SS2->setObjectName(QStringLiteral("SS2"));
    // The grid height is 5 × 66 + 4 = 334 px, from y 56 to 390, clear of the buttons at y 414.
    ui.SS2->setGeometry(10, 56, in->width() - 20, 5 * 66 + 4);
    QFont gridFont = ui.SS2->font();
    gridFont.setPixelSize(15);
    gridFont.setBold(true);
    ui.SS2->setFont(gridFont);

    // rooms[0] is blank so rooms[n] lines up with cmdWORKER_TEAM[n]; index 0 is never created.
    const char *rooms[] = {"", "1검단실", "2검단실", "3검단실", "4검단실"};
    for (int n = 1; n <= 4; ++n) {
        ui.cmdWORKER_TEAM[n] = button(in, indexed("cmdWORKER_TEAM", n), QString::fromUtf8(rooms[n]),
                                      QRect(10 + (n - 1) * 92, 414, 88, 40));
        paintButton(ui.cmdWORKER_TEAM[n], kNormalColor);
        ui.cmdWORKER_TEAM[n]->hide();
        ui.cmdWORKER_TEAM[n]->setEnabled(false);
    }
    // The close key is right-aligned, 201 px from the inner panel's right edge.
    ui.BTNCLOSE = pictureButton(in, QStringLiteral("BTNCLOSE"), {in->width() - 201, 414});
}
