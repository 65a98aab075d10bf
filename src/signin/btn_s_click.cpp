#include "signin/sign_in.h"

#include "clock/shift_clock.h"
#include "db/db_read_ahead.h"
#include "kit/button_colors.h"
#include "kit/error_trap.h"
#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "merge/merge.h"
#include "registration/registration.h"
#include "signin/signin_statements.h"

#include <QLabel>
#include <QPushButton>

void SignIn::BTN_S_Click(int index)
{
    underErrorTrap(w, [&] {
        Controls &ui = w.ui;
        ui.SPBarcode->hide();
        ui.SPPoor->hide();
        ui.SPFAB_MERGE->hide();

        // A new station starts from nothing: no roll, no half-typed result, nobody signed in.
        registration_.ClearRollSummary();
        registration_.ClearCountPanel();
        registration_.ClearWeightPanel();
        merge_.ClearMergePanel();
        ui.LBLWORK_CODE->setText(QString());
        ui.LBLWORKER->setText(QString());
        ui.TxtBarcode->setText(QString());

        clock_.RefreshShiftClock();
        w.vars.IdleMillis = 0;
        ui.TXTPW->setText(QString());

        w.showPanel(ui.SPWORKER);
        ui.SP2->hide();
        ui.SPFAB_MERGE->hide();

        // What the rest of the click reads, in one round trip: the room's machines, here and again
        // in the room click, then the room's inspectors.
        const QString room = QString::number(index);
        const DbReadAhead ahead(w.query(),
                                {machineListSql(room), machineListSql(room), workerListSql(RoomTeamCodes(index))});
        for (int i = 1; i < int(ui.BTN_S.size()); ++i) {
            if (i == index) {
                paintButton(ui.BTN_S[i], kHighlightColor);
                LoadMachineList(QString::number(index));
            } else {
                paintButton(ui.BTN_S[i], kNormalColor);
            }
        }
        cmdWORKER_TEAM_Click(index);

        // The station code the registrations store with every result.
        ui.LBLPoor[37]->setText(QStringLiteral("0") + QString::number(index));
    });
}
