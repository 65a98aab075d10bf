/*
 * Holds both merge sides, each with its shown roll and the number and text its lookup accepted,
 * plus the joined pair; the checks compare these with what the boxes now hold.
 */
#include "merge/merge_pair.h"

#include "merge/merge_rules.h"

namespace {

// An empty side: weight columns "0", every other column empty.
MergeRollRow emptyShown()
{
    MergeRollRow row;
    row.WEIGHT = row.BAD_KG = row.REAL_KG = QStringLiteral("0");
    return row;
}

} // namespace

MergePair::MergePair()
{
    for (MergeSide &side : sides)
        side.shown = emptyShown();
}

void MergePair::show(int side, const MergeRollRow &row)
{
    sides[side].shown = row;
}

// Resets only the shown texts and weights; the hidden codes and the acceptance stay, so
// compatible() still compares the last looked-up codes.
void MergePair::clearValues(int side)
{
    MergeRollRow &shown = sides[side].shown;
    const MergeRollRow empty = emptyShown();
    for (QString MergeRollRow::*column :
         {&MergeRollRow::SNAME, &MergeRollRow::STYLE_NO, &MergeRollRow::WS_NAME, &MergeRollRow::GUBUN_NAME,
          &MergeRollRow::LOT_NO, &MergeRollRow::WEIGHT, &MergeRollRow::BAD_KG, &MergeRollRow::REAL_KG})
        shown.*column = empty.*column;
}

void MergePair::clearSide(int side)
{
    // Unlike clearValues, also empties the codes and the acceptance.
    sides[side] = MergeSide{emptyShown(), {}, {}};
}

void MergePair::accept(int side, const QString &boxText)
{
    // Number and typed text kept together; mayMerge compares the number with the boxes later.
    sides[side].acceptedRoll = statementRollNumber(boxText);
    sides[side].acceptedText = boxText;
}

void MergePair::forget(int side)
{
    sides[side].acceptedRoll.clear();
    sides[side].acceptedText.clear();
}

void MergePair::forgetAccepted()
{
    forget(kBaseSide);
    forget(kMergedSide);
    joined.reset();
}

bool MergePair::mayMerge(const QString &baseBoxText, const QString &mergedBoxText) const
{
    const QString base = statementRollNumber(baseBoxText);
    const QString merged = statementRollNumber(mergedBoxText);
    // Compares statement numbers, not box texts, so a box edited after its lookup fails; base !=
    // merged refuses one roll on both sides.
    return base == sides[kBaseSide].acceptedRoll && merged == sides[kMergedSide].acceptedRoll && base != merged;
}

bool MergePair::joinedOnView(const QString &leftBoxText, const QString &rightBoxText) const
{
    const QString left = statementRollNumber(leftBoxText);
    const QString right = statementRollNumber(rightBoxText);
    // Either order matches: a merged roll scanned on the left brings its base in on the right.
    return joined
           && ((left == joined->base && right == joined->merged) || (left == joined->merged && right == joined->base));
}

bool MergePair::compatible() const
{
    const MergeRollRow &a = sides[kBaseSide].shown;
    const MergeRollRow &b = sides[kMergedSide].shown;
    // Empty codes on both sides compare equal.
    return a.YARN_GUBUN == b.YARN_GUBUN && a.TG_CODE == b.TG_CODE && a.TF_CODE == b.TF_CODE && a.TFS_CODE == b.TFS_CODE;
}

QString MergePair::totalText(QString MergeRollRow::*column) const
{
    return mergeTotalText(sides[kBaseSide].shown.*column, sides[kMergedSide].shown.*column);
}
