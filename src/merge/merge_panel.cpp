#include "merge/merge.h"

#include "db/db_query.h"
#include "db/production_tables.h"
#include "kit/panel3d.h"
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

#include <QLabel>
#include <QPushButton>

bool Merge::LookupMergeRoll(int side)
{
    Controls &ui = w.ui;
    TextBox *box = ui.TXTMEG_BARCODE[side];
    // Whatever this lookup finds, the side's earlier acceptance and any pair shown are over.
    pair_.forget(side);
    pair_.joined.reset();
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
        pair_.accept(side, box->text());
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
        pair_.joined = isMergedStatus(row.CHK_STATUS) ? JoinedPair{partner, found} : JoinedPair{found, partner};
    }
    ui.TXTMEG_BARCODE[kMergedSide]->setEnabled(true);
    return partnerShown;
}

bool Merge::LoadMergePartner(int side, const QString &rollNumber)
{
    Controls &ui = w.ui;
    // The note as stored, which may be longer than a typed number.
    ui.TXTMEG_BARCODE[kMergedSide]->writeText(rollNumber);
    pair_.forget(kMergedSide);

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

Merge::Found Merge::readMergeRoll(const QString &rollNumber, MergeRollRow &row)
{
    DbQuery *query = w.query();
    if (!query || !query->OpenQuery(MergeRollQuery(rollNumber))) {
        if (query)
            query->CloseQuery();
        w.showServerError();
        return Found::ServerError;
    }
    if (query->IsEof()) {
        query->CloseQuery();
        return Found::NoRow;
    }
    // Only the first row counts, as for the roll card.
    row = readMergeRollRow(*query);
    query->CloseQuery();
    return Found::Row;
}

void Merge::UpdateMergeTotals()
{
    w.ui.LBLMake->setText(pair_.totalText(&MergeRollRow::WEIGHT));
    w.ui.LBLBad->setText(pair_.totalText(&MergeRollRow::BAD_KG));
    w.ui.LBLTot->setText(pair_.totalText(&MergeRollRow::REAL_KG));
}

bool Merge::CheckMergeCompatible()
{
    if (pair_.compatible())
        return true;
    showPictureMessage(kMismatchPicture);
    return false;
}

void Merge::showPictureMessage(int shown)
{
    w.ui.PMSG[shown]->show();
    w.ui.PMSG[1 - shown]->hide();
    w.showPanel(w.ui.SPMSG);
}

void Merge::ClearMergePanel()
{
    pair_.forgetAccepted();
    w.ui.TXTMEG_BARCODE[kBaseSide]->setText(QString());
    w.ui.TXTMEG_BARCODE[kMergedSide]->setText(QString());
    // Only what is on view; the hidden codes are rewritten by the next lookup.
    for (int side : {kBaseSide, kMergedSide}) {
        pair_.clearValues(side);
        showSide(side, merge_label::kFirstValue, merge_label::kNetWeight);
    }
}

QLabel *Merge::valueLabel(int side, int index) const
{
    return side == kBaseSide ? w.ui.LBLSTD[index] : w.ui.LBLMRG[index];
}

void Merge::showSide(int side, int first, int last)
{
    for (int i = first; i <= last; ++i)
        valueLabel(side, i)->setText(shownColumn(pair_.sides[side].shown, i - merge_label::kFirstValue));
}

void Merge::showMergeRoll(int side, const MergeRollRow &row)
{
    pair_.show(side, row);
    showSide(side, merge_label::kFirstValue, merge_label::kLastCode);
}

void Merge::clearSide(int side)
{
    pair_.clearSide(side);
    showSide(side, merge_label::kFirstValue, merge_label::kLastCode);
}
