/*
 * Fills the inspector grid SS2 from one team's worker query, under the error trap. Each
 * inspector's code goes in a key column and the name-over-code label in the column to its right,
 * at the place workerGridPlace gives. The paging buttons and caption follow the record count, and
 * the grid opens on the signed-in inspector's page.
 */
#include "signin/sign_in.h"

#include "db/db_query.h"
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

void SignIn::LoadWorkerList(const QString &teamCode)
{
    underErrorTrap(w, [&] {
        DbQuery &query = windowQuery(w);
        WorkerGrid &grid = *w.ui.SS2;
        // A failed open still closes the query before the server error is shown.
        if (!query.OpenQuery(workerListSql(teamCode), 1, 3)) {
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
        // Only the first 40 records are placed, after a message. Paging below still uses the full
        // record count.
        if (count > kMaxInspectors) {
            showTooManyWorkers(w.messages());
            count = kMaxInspectors;
        }

        // The signed-in inspector's cell, so the grid reopens on that inspector's page.
        const QString signedIn = w.ui.LBLWORKER->text().trimmed();
        int activeCol = 0;
        int activeRow = 0;

        grid.setRedraw(false);
        query.MoveFirst();
        for (int k = 1; k <= count; ++k) {
            // The record's column 1 is the code and column 2 the name. The code sits left of the
            // label, where SS2_Click reads it back.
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
            // An inspector beyond column 8 opens page 2. For example, activeCol 10 calls
            // cmdMOVE_Click(0), which sets left column 9 and caption "2/2". No match leaves
            // activeCol 0, which gives page 1.
            cmdMOVE_Click(activeCol > 8 ? 0 : 1);
        } else {
            grid.setLeftCol(1);
            w.ui.lblEMP_PAGE->setText(QString());
            w.ui.cmdMOVE[0]->hide();
            w.ui.cmdMOVE[1]->hide();
        }

        grid.setRedraw(true);
        query.CloseQuery();
        // Set after redrawing resumes and the query is closed. It is (0, 0) when the signed-in
        // inspector is not in this team.
        grid.setActiveCell(activeCol, activeRow);
    });
}
