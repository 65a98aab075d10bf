#include "merge/merge.h"

#include "app/frmfac.h"
#include "app/text_box.h"

#include <QLabel>

void Merge::ClearMergePanel()
{
    w.ui.TXTMEG_BARCODE[0]->setText(QString());
    w.ui.TXTMEG_BARCODE[1]->setText(QString());
    for (int i = 8; i <= 12; ++i) {
        w.ui.LBLSTD[i]->setText(QString());
        w.ui.LBLMRG[i]->setText(QString());
    }
    for (int i = 13; i <= 15; ++i) {
        w.ui.LBLSTD[i]->setText(QStringLiteral("0"));
        w.ui.LBLMRG[i]->setText(QStringLiteral("0"));
    }
}
