#include "merge/merge.h"

#include "kit/station_window.h"
#include "kit/text_box.h"
#include "merge/merge_labels.h"

#include <QLabel>

void Merge::ClearMergePanel()
{
    forgetAccepted();
    w.ui.TXTMEG_BARCODE[kBaseSide]->setText(QString());
    w.ui.TXTMEG_BARCODE[kMergedSide]->setText(QString());
    // Only what is on view; the hidden codes are rewritten by the next lookup.
    for (int side : {kBaseSide, kMergedSide}) {
        for (int i = merge_label::kFirstValue; i <= merge_label::kLastText; ++i)
            valueLabel(side, i)->setText(QString());
        for (int i = merge_label::kWeight; i <= merge_label::kNetWeight; ++i)
            valueLabel(side, i)->setText(QStringLiteral("0"));
    }
}
