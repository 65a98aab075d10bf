#pragma once

#include "merge/merge_roll_query.h"

#include <QString>
#include <array>
#include <optional>

// The panel's sides: the box, the buttons and the labels of a side share its index.
inline constexpr int kBaseSide = 0;
inline constexpr int kMergedSide = 1;

// One side of the merge panel: the roll its labels show and, once its lookup accepted that roll
// for a merge, the roll as the statements name it.
struct MergeSide {
    // The row the side's labels show (columns 0 to 11); weights "0" and the rest empty when cleared.
    MergeRollRow shown;
    // The accepted roll: its number as a statement's WHERE names it (statementRollNumber), empty
    // for none, and the box's text as the lookup accepted it, which the partner's NOTE receives.
    QString acceptedRoll;
    QString acceptedText;
};

// A joined pair the lookups (or the merge) showed: which roll is the base and which the merged
// one, as the statements write them.
struct JoinedPair {
    QString base;
    QString merged;

    bool operator==(const JoinedPair &) const = default;
};

// The merge panel's values: both sides and the joined pair on view. The merge and its cancel are
// built from these, never from a label: the net weight written is the one the lookup read.
struct MergePair {
    MergePair();

    std::array<MergeSide, 2> sides;
    std::optional<JoinedPair> joined;

    // A looked-up roll on a side, accepted or not (a refused roll stays on view).
    void show(int side, const MergeRollRow &row);
    // Texts empty and weights "0"; the codes stay for the next lookup to replace.
    void clearValues(int side);
    // Texts, weights and codes of a side to their empty state, and its acceptance forgotten.
    void clearSide(int side);
    // The side's lookup accepted the roll now in its box.
    void accept(int side, const QString &boxText);
    // The side's acceptance is over; its roll stays on view.
    void forget(int side);
    // Neither side accepted, no pair on view.
    void forgetAccepted();

    // Whether the boxes, read now, still name the two rolls the lookups accepted, and two
    // different ones: a refused roll, a box edited since its lookup, or one roll on both sides is
    // never written.
    bool mayMerge(const QString &baseBoxText, const QString &mergedBoxText) const;
    // Whether the boxes name the joined pair on view, in either order.
    bool joinedOnView(const QString &leftBoxText, const QString &rightBoxText) const;
    // Both sides of the same yarn kind and fabric codes (columns 8 to 11), compared as read.
    bool compatible() const;
    // The merged roll's net weight as read (REAL_KG): what the merge adds to the base roll.
    const QString &netWeight() const { return sides[kMergedSide].shown.REAL_KG; }
    // One total of the panel, WEIGHT, BAD_KG or REAL_KG of both sides (mergeTotalText).
    QString totalText(QString MergeRollRow::*column) const;
};
