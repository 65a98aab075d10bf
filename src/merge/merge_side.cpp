/*
 * Fills and empties one side's value labels and drops both sides' accepted rolls; the side index
 * picks LBLSTD for the base side, LBLMRG for the other.
 */
#include "merge/merge.h"

#include "kit/station_window.h"
#include "merge/merge_labels.h"
#include "merge/merge_roll_query.h"

#include <QLabel>

QLabel *Merge::valueLabel(int side, int index) const
{
    return side == kBaseSide ? w.ui.LBLSTD[index] : w.ui.LBLMRG[index];
}

void Merge::showMergeRoll(int side, const MergeRollRow &row)
{
    // Column c goes to label kFirstValue + c.
    for (int c = 0; c < kMergeShownColumns; ++c)
        valueLabel(side, merge_label::kFirstValue + c)->setText(shownColumn(row, c));
}

void Merge::clearSide(int side)
{
    for (int i = merge_label::kFirstValue; i <= merge_label::kLastText; ++i)
        valueLabel(side, i)->setText(QString());
    // Weights show "0" rather than blank, so totals still read a number on a cleared side.
    for (int i = merge_label::kWeight; i <= merge_label::kNetWeight; ++i)
        valueLabel(side, i)->setText(QStringLiteral("0"));
    for (int i = merge_label::kFirstCode; i <= merge_label::kLastCode; ++i)
        valueLabel(side, i)->setText(QString());
}

// Labels keep what they show.
void Merge::forgetAccepted()
{
    acceptedRoll_[kBaseSide].clear();
    acceptedRoll_[kMergedSide].clear();
    joinedPair_.reset();
}
