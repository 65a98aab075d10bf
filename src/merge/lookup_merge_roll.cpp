#include "merge/merge.h"

#include "db/production_tables.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "lookup/lookup_messages.h"
#include "lookup/roll_card_fields.h"
#include "merge/merge_labels.h"
#include "merge/merge_messages.h"
#include "merge/merge_roll_query.h"
#include "merge/merge_rules.h"
#include "text/blank_trim.h"
#include "text/status_code.h"

#include <QPushButton>

bool Merge::LookupMergeRoll(int side)
{
    Controls &ui = w.ui;
    TextBox *box = ui.TXTMEG_BARCODE[side];
    // Whatever this lookup finds, the side's earlier acceptance and any pair shown are over.
    acceptedRoll_[side].clear();
    joinedPair_.reset();
    box->writeText(box->text().toUpper());
    if (box->text().isEmpty()) {
        showEmptyRollNumberMessage(w.messages());
        box->setFocus();
        return false;
    }
    // The texts as typed: "R1" and "R1 " differ here, although both look up R1.
    if (ui.TXTMEG_BARCODE[kBaseSide]->text() == ui.TXTMEG_BARCODE[kMergedSide]->text()) {
        showSameRollNumberMessage(w.messages());
        box->setText(QString());
        box->setFocus();
        return false;
    }

    MergeRollRow row;
    switch (readMergeRoll(rollNumberOf(box->text()), row)) {
    case Found::ServerError:
        return false;
    case Found::NoRow:
        showMergeRollNotFoundMessage(w.messages());
        box->setFocus();
        return false;
    case Found::Row:
        break;
    }
    // Shown before the checks: a refused roll stays on view.
    showMergeRoll(side, row);

    if (statusIs(row.CHULHA_STATUS, production::kShipped)) {
        showRollShippedMessage(w.messages());
        box->setFocus();
        return false;
    }
    if (!isMergedRoll(row.CHK_STATUS, row.ADD_KG, row.NOTE)) {
        if (side == kMergedSide) {
            ui.CmdMer_OK1->setEnabled(true);
            ui.CMD_DEL->setEnabled(false);
        } else {
            ui.CmdMer_OK[kMergedSide]->setEnabled(true);
            ui.CmdMer_Cancel[kMergedSide]->setEnabled(true);
        }
        ui.TXTMEG_BARCODE[kMergedSide]->setEnabled(true);
        acceptedRoll_[side] = statementRollNumber(box->text());
        return true;
    }

    // Merged already: the partner named in NOTE comes into the right side, so the pair can be
    // separated with both rolls on view.
    showRollMergedMessage(w.messages());
    box->setFocus();
    const QString found = statementRollNumber(box->text());
    const bool partnerShown = !trimBlanks(row.NOTE).isEmpty() && LoadMergePartner(kMergedSide, row.NOTE);
    if (partnerShown) {
        // The roll marked "M" is the merged one; the roll it names is its base. Whether the two
        // are still joined, the cancel's statements ask the database.
        const QString partner = statementRollNumber(row.NOTE);
        joinedPair_ = isMergedStatus(row.CHK_STATUS) ? JoinedPair{partner, found} : JoinedPair{found, partner};
    }
    ui.TXTMEG_BARCODE[kMergedSide]->setEnabled(true);
    return partnerShown;
}
