#pragma once

#include "merge/merge_pair.h"

#include <QObject>
#include <QString>

class Keypad;
class Registration;
class StationWindow;
class QLabel;

// The merge panel SPFAB_MERGE: a base roll (left, LBLSTD) and the roll merged into it (right,
// LBLMRG), their totals, the merge and its cancel, and the picture message panel SPMSG. The
// values live in a MergePair; the labels show it and the statements are built from it.
class Merge {
public:
    // Registers the two roll-number boxes with the keypad; the registration's panels are reset
    // when the merge panel opens.
    Merge(StationWindow &window, Keypad &keypad, Registration &registration);

    // BtnFAB_MERGE on the roll card: opens the panel and looks up the card's roll as the base roll.
    void BtnFAB_MERGE_Click();
    // Looks up the roll of box i (0 base, 1 merged); a roll that may be used updates the totals
    // and sends the focus to the right box. The right box wants a base roll first.
    void CmdMer_OK_Click(int index);
    // A key in a merge box: Enter upper-cases the box and looks the roll up (the keypad delivers
    // it for a complete number).
    void TXTMEG_BARCODE_KeyDown(int index, int key);
    // Empties side i (the base side empties both sides); totals and enabled states stay.
    void CmdMer_Cancel_Click(int index);
    // Closes the panel.
    void CmdMer_Cancel1_Click();
    // Joins the pair: the base roll gets the merged roll's net weight and number, the merged
    // roll "M" and the base roll's number; both or neither.
    void CmdMer_OK1_Click();
    // Separates the pair again: both or neither.
    void CMD_DEL_Click();

    // Empties both boxes and the value labels 8 to 15 of both sides; codes, totals, enabled
    // states and focus stay.
    void ClearMergePanel();
    // Looks up and shows the roll of box side; true when it may be used. A merged roll brings
    // its partner into the right side.
    bool LookupMergeRoll(int side);
    // Puts rollNumber into the right box and shows that roll on side; true when shown.
    bool LoadMergePartner(int side, const QString &rollNumber);
    // LBLMake, LBLBad and LBLTot from the weights of both sides.
    void UpdateMergeTotals();
    // True when both sides have the same yarn kind and fabric codes; otherwise the mismatch
    // picture on SPMSG.
    bool CheckMergeCompatible();

    // What the panel holds, for tests and for the panels that ask.
    const MergePair &pair() const { return pair_; }

private:
    enum class Found { Row, NoRow, ServerError };
    // Runs MergeRollQuery for the roll number; the server message is shown here.
    Found readMergeRoll(const QString &rollNumber, MergeRollRow &row);
    // Value label i (8 to 19) of a side.
    QLabel *valueLabel(int side, int index) const;
    // Value labels first to last of a side show the side's roll.
    void showSide(int side, int first, int last);
    // The looked-up roll's columns 0 to 11 into the pair and value labels 8 to 19 of the side.
    void showMergeRoll(int side, const MergeRollRow &row);
    // A side to its empty state: texts "", weights "0", the codes "", nothing accepted.
    void clearSide(int side);
    // SPMSG with one of its two pictures.
    void showPictureMessage(int shown);

    // The two buttons write only what the lookups accepted and the boxes still name, never what
    // a button left lit by an earlier lookup happens to find in the boxes.
    MergePair pair_;

    StationWindow &w;
    Registration &registration_;
    QObject guard_;
};
