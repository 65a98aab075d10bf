#include "merge/merge.h"

#include "db/db_query.h"
#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "lookup/roll_lookup.h"
#include "merge/merge_labels.h"
#include "merge/merge_messages.h"
#include "merge/merge_rules.h"
#include "merge/merge_statements.h"
#include "registration/registration.h"
#include "text/blank_trim.h"

#include <QLabel>
#include <QPushButton>

void Merge::BtnFAB_MERGE_Click()
{
    w.showPanel(w.ui.SPFAB_MERGE);
    registration_.ClearCountPanel();
    registration_.ClearWeightPanel();
    ClearMergePanel();
    // The card's roll as the box holds it; the lookup upper-cases it.
    w.ui.TXTMEG_BARCODE[kBaseSide]->writeText(w.ui.TxtBarcode->text());
    CmdMer_OK_Click(kBaseSide);
}

void Merge::CmdMer_OK_Click(int index)
{
    TextBox *base = w.ui.TXTMEG_BARCODE[kBaseSide];
    TextBox *merged = w.ui.TXTMEG_BARCODE[kMergedSide];
    if (index == kMergedSide && rtrimBlanks(base->text()).isEmpty()) {
        showEnterBaseRollFirstMessage(w.messages());
        merged->setText(QString());
        pair_.forget(kMergedSide);
        base->setFocus();
        return;
    }
    if (!LookupMergeRoll(index))
        return;
    UpdateMergeTotals();
    merged->setFocus();
}

void Merge::TXTMEG_BARCODE_KeyDown(int index, int key)
{
    if (key != Qt::Key_Return || index < 0 || index > 1)
        return;
    TextBox *box = w.ui.TXTMEG_BARCODE[index];
    box->writeText(box->text().toUpper());
    CmdMer_OK_Click(index);
}

void Merge::CmdMer_Cancel_Click(int index)
{
    TextBox *box = w.ui.TXTMEG_BARCODE[index];
    box->setText(QString());
    pair_.forget(index);
    pair_.joined.reset();
    clearSide(kMergedSide);
    // The merged side belongs to the base roll: without a base roll it goes too.
    if (index == kBaseSide) {
        w.ui.TXTMEG_BARCODE[kMergedSide]->setText(QString());
        clearSide(kBaseSide);
    }
    box->setFocus();
}

void Merge::CmdMer_Cancel1_Click()
{
    // What the panel shows and enables stays for its next opening, which clears the boxes.
    w.ui.SPFAB_MERGE->hide();
    w.showPanel(w.ui.SP1);
}

void Merge::CmdMer_OK1_Click()
{
    Controls &ui = w.ui;
    TextBox *base = ui.TXTMEG_BARCODE[kBaseSide];
    TextBox *merged = ui.TXTMEG_BARCODE[kMergedSide];
    if (trimBlanks(base->text()).isEmpty()) {
        showNoBaseRollMessage(w.messages());
        base->setFocus();
        return;
    }
    if (trimBlanks(merged->text()).isEmpty()) {
        showPictureMessage(kMissingRollPicture);
        showNoMergedRollMessage(w.messages());
        return;
    }
    if (!CheckMergeCompatible())
        return;
    if (!pair_.mayMerge(base->text(), merged->text())) {
        showMergeFailedMessage(w.messages());
        return;
    }
    // The net weight goes into the base roll as the lookup read it; a roll without one is not
    // merged.
    const MergeSide &baseSide = pair_.sides[kBaseSide];
    const MergeSide &mergedSide = pair_.sides[kMergedSide];
    const QString &netWeight = pair_.netWeight();
    if (!isStorableWeight(netWeight)) {
        showMergedWeightNotNumberMessage(w.messages());
        return;
    }

    DbQuery *query = w.query();
    const JoinedPair rolls{baseSide.acceptedRoll, mergedSide.acceptedRoll};
    const bool written = query
                         && writeRollPair(*query,
                                          mergeBaseRollStatement(netWeight, mergedSide.acceptedText, rolls.base),
                                          mergeMergedRollStatement(baseSide.acceptedText, rolls.merged),
                                          PairAfter{rolls.base, rolls.merged, true});
    if (!written) {
        showMergeFailedMessage(w.messages());
        return;
    }
    // The pair is joined now: the cancel may part it at once, and neither roll merges again.
    pair_.forgetAccepted();
    pair_.joined = rolls;
    showMergeDoneMessage(w.messages());
    ui.CmdMer_OK1->setEnabled(false);
    ui.CMD_DEL->setEnabled(true);
}

void Merge::CMD_DEL_Click()
{
    Controls &ui = w.ui;
    TextBox *base = ui.TXTMEG_BARCODE[kBaseSide];
    TextBox *merged = ui.TXTMEG_BARCODE[kMergedSide];
    if (trimBlanks(base->text()).isEmpty()) {
        showNoBaseRollMessage(w.messages());
        base->setFocus();
        return;
    }
    if (trimBlanks(merged->text()).isEmpty()) {
        showNoMergedRollMessage(w.messages());
        merged->setFocus();
        return;
    }
    if (!CheckMergeCompatible())
        return;

    // Only the joined pair the lookups showed, with both its rolls still named by the boxes, in
    // either box: an inspector who scans the merged roll sees its base come in on the right.
    // A pair that is not joined any more (cancelled meanwhile) changes no row: that is a failed
    // cancel, not a success.
    DbQuery *query = w.query();
    const bool written = pair_.joinedOnView(base->text(), merged->text()) && query
                         && writeRollPair(*query, cancelBaseRollStatement(pair_.joined->base, pair_.joined->merged),
                                          cancelMergedRollStatement(pair_.joined->merged, pair_.joined->base),
                                          PairAfter{pair_.joined->base, pair_.joined->merged, false});
    if (!written) {
        showMergeCancelFailedMessage(w.messages());
        return;
    }
    pair_.forgetAccepted();
    showMergeCancelledMessage(w.messages());
    ui.CmdMer_OK1->setEnabled(false);
    ui.CMD_DEL->setEnabled(false);
}
