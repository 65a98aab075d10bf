#include "signin/sign_in.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "kit/worker_grid.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

void SignIn::SS2_Click(int col, int row)
{
    Controls &ui = w.ui;
    // The key column left of a label holds the inspector's code; an empty place has none and
    // leaves whoever was signed in signed in.
    const QString code = ui.SS2->cellText(col - 1, row).trimmed();
    if (!code.isEmpty()) {
        ui.LBLWORK_CODE->setText(code);
        ui.LBLWORKER->setText(ui.SS2->cellText(col, row).trimmed());
    }
    ui.SPWORKER->hide();
    if (!trimmedRight(ui.LBLWORK_CODE->text()).isEmpty()) {
        w.showPanel(ui.SPBarcode);
        ui.TxtBarcode->setText(QString());
        ui.TxtBarcode->setFocus();
    }
}
