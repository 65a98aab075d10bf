#include "signin/sign_in.h"

#include "app/frmfac.h"
#include "app/message_boxes.h"
#include "app/worker_grid.h"
#include "db/db_query.h"
#include "db/sql_text.h"
#include "signin/error_trap.h"
#include "signin/inspector_label.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString workerListSql(const QString &teamCode)
{
    return QStringLiteral("SELECT TEAM_CODE, EMP_CODE, EMP_KNAME\r\n"
                          "FROM TCFUSER A\r\n"
                          "WHERE USE_OX = '0' AND TEAM_CODE = '%1' \r\n"
                          "ORDER BY TEAM_CODE, EMP_KNAME")
        .arg(sqlText(teamCode));
}

void showTooManyWorkers(Frmfac &w)
{
    w.messages().ok(QStringLiteral("Server Error"),
                    twoLanguageText(QStringLiteral("등록된 작업자가 너무 많습니다.  관리자에게 문의 하십시오."),
                                    QStringLiteral("Too many registered workers, please contact the administrator")),
                    MessageBoxes::Icon::Error);
}

} // namespace

void SignIn::LoadWorkerList(const QString &teamCode)
{
    underErrorTrap(w, [&] {
        DbQuery &query = windowQuery(w);
        WorkerGrid &grid = *w.ui.SS2;
        if (!query.OpenQuery(workerListSql(teamCode), 1, 3)) {
            query.CloseQuery();
            w.showServerError();
            return;
        }

        grid.setMaxRows(0);
        grid.setMaxRows(kGridRows);
        for (int row = 1; row <= kGridRows; ++row)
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
            showTooManyWorkers(w);
            count = kMaxInspectors;
        }

        // The signed-in inspector's cell, so the grid reopens on that inspector's page.
        const QString signedIn = w.ui.LBLWORKER->text().trimmed();
        int activeCol = 0;
        int activeRow = 0;

        grid.setRedraw(false);
        query.MoveFirst();
        for (int k = 1; k <= count; ++k) {
            const QString name = query.ColumnText(2);
            const QString code = query.ColumnText(1);
            // Down the five rows of a column pair, then on to the next pair.
            const int row = (k - 1) % kGridRows + 1;
            const int keyCol = (k - 1) / kGridRows * 2 + 1;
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
