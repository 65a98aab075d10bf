/*
 * Puts a merged roll's partner into the right box and shows it on the given side; true only when
 * the partner is found and not shipped.
 */
#include "merge/merge.h"

#include "db/production_tables.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "lookup/lookup_messages.h"
#include "merge/merge_labels.h"
#include "merge/merge_messages.h"
#include "merge/merge_roll_query.h"
#include "merge/merge_rules.h"
#include "text/status_code.h"

#include <QPushButton>

bool Merge::LoadMergePartner(int side, const QString &rollNumber)
{
    Controls &ui = w.ui;
    // The note as stored, which may be longer than a typed number.
    ui.TXTMEG_BARCODE[kMergedSide]->writeText(rollNumber);
    // The box now names a roll no lookup accepted, so the merge button may not write it.
    acceptedRoll_[kMergedSide].clear();

    MergeRollRow row;
    switch (readMergeRoll(statementRollNumber(rollNumber), row)) {
    case Found::ServerError:
        return false;
    case Found::NoRow:
        showMergeRollNotFoundMessage(w.messages());
        ui.TXTMEG_BARCODE[kBaseSide]->setFocus();
        return false;
    case Found::Row:
        break;
    }
    // Shown before the shipped check, so a shipped partner stays on view.
    showMergeRoll(side, row);

    if (statusIs(row.CHULHA_STATUS, production::kShipped)) {
        showRollShippedMessage(w.messages());
        ui.TXTMEG_BARCODE[kBaseSide]->setFocus();
        return false;
    }
    ui.CmdMer_OK1->setEnabled(false);
    ui.CMD_DEL->setEnabled(true);
    return true;
}
