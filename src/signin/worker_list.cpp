#include "signin/sign_in.h"

#include "db/db_query.h"
#include "db/production_tables.h"
#include "kit/button_colors.h"
#include "kit/error_trap.h"
#include "kit/message_boxes.h"
#include "kit/station_window.h"
#include "kit/worker_grid.h"
#include "signin/inspector_label.h"
#include "signin/signin_messages.h"
#include "signin/signin_statements.h"
#include "signin/worker_grid_place.h"

#include <QLabel>
#include <QPushButton>
#include <iterator>

void SignIn::LoadWorkerList(const QString &teamCode)
{
    underErrorTrap(w, [&] {
        DbQuery &query = windowQuery(w);
        WorkerGrid &grid = *w.ui.SS2;
        if (!query.OpenQuery(workerListSql(teamCode))) {
            query.CloseQuery();
            w.showServerError();
            return;
        }

        grid.setMaxRows(0);
        grid.setMaxRows(kWorkerGridRows);
        for (int row = 1; row <= kWorkerGridRows; ++row)
            grid.setLogicalRowHeight(row, kGridRowHeight);

        if (query.IsEof()) {
            // An empty team leaves the page caption and buttons as the last list had them.
            query.CloseQuery();
            grid.setActiveCell(0, 0);
            return;
        }

        const int rowCount = query.RecordCount();
        int count = rowCount;
        if (count > kMaxInspectors) {
            showTooManyWorkers(w.messages());
            count = kMaxInspectors;
        }

        // The signed-in inspector's cell, so the grid reopens on that inspector's page.
        const QString &signedIn = w.vars.signedIn.InspectorLabel;
        int activeCol = 0;
        int activeRow = 0;

        grid.setRedraw(false);
        query.MoveFirst();
        for (int k = 1; k <= count; ++k) {
            const QString name = query.ColumnText(2);
            const QString code = query.ColumnText(1);
            const auto [row, keyCol] = workerGridPlace(k);
            const QString label = inspectorLabel(name, code);
            grid.setCellText(keyCol, row, code);
            grid.setCellText(keyCol + 1, row, label);
            if (label == signedIn) {
                activeCol = keyCol + 1;
                activeRow = row;
            }
            query.MoveNext();
        }

        if (rowCount > kPageInspectors) {
            w.ui.cmdMOVE[0]->show();
            w.ui.cmdMOVE[1]->show();
            cmdMOVE_Click(activeCol > 8 ? 0 : 1);
        } else {
            grid.setLeftCol(1);
            w.ui.lblEMP_PAGE->setText(QString());
            w.ui.cmdMOVE[0]->hide();
            w.ui.cmdMOVE[1]->hide();
        }

        grid.setRedraw(true);
        query.CloseQuery();
        grid.setActiveCell(activeCol, activeRow);
    });
}

void SignIn::LoadMachineList(const QString &roomNumber)
{
    underErrorTrap(w, [&] {
        DbQuery &query = windowQuery(w);
        const bool opened = query.OpenQuery(machineListSql(roomNumber));
        // Nothing on the screen uses the room's machines; the query stays as the check that the
        // server answers when a room is chosen, so a lost connection is reported right there.
        query.CloseQuery();
        if (!opened)
            w.showServerError();
    });
}

QString SignIn::SyncRoomTabs()
{
    Controls &ui = w.ui;
    QString teamCode;
    for (int i = 1; i < int(ui.cmdWORKER_TEAM.size()); ++i) {
        if (i == w.vars.signedIn.SelectedStation) {
            teamCode = RoomTeamCodes(i);
            paintButton(ui.cmdWORKER_TEAM[i], kHighlightColor);
        } else {
            paintButton(ui.cmdWORKER_TEAM[i], kNormalColor);
        }
    }
    return teamCode;
}

QString SignIn::RoomTeamCodes(int n)
{
    // Station and room n are inspection room n; its inspectors are this team of TCFUSER.
    if (n < 1 || n > static_cast<int>(std::size(production::kInspectionTeams)))
        return QString();
    return QLatin1String(production::kInspectionTeams[n - 1]);
}
