#pragma once

#include "catalogue/defect_catalogue.h"
#include "registration/registration_entry.h"
#include "registration/registration_messages.h"
#include "registration/registration_statements.h"

#include <QObject>
#include <array>
#include <functional>
#include <optional>

class Keypad;
class RollLookup;
class StationWindow;

// The two registration panels over the roll card: piece counts (SPPoor_SUB1) and defect weights
// (SPPoor_SUB2) of the card's roll under today's work date, and the resets several screens call.
class Registration {
public:
    // Registers both panels' boxes with the keypad.
    Registration(StationWindow &window, Keypad &keypad, RollLookup &lookup);

    // Blanks the card's descriptions and puts the three weights back to "0".
    void ClearRollSummary();
    // Empties the piece-count boxes and their total.
    void ClearCountPanel();
    // Empties the defect-weight boxes and their total.
    void ClearWeightPanel();

    // A defect key or the frame around a box gives the focus to the box in its row (in the count
    // panel keys 3, 4, 5 stand beside boxes 5, 3, 4).
    void CMD_SUB1_Click(int index);
    void SSPPoor_SUB1_Click(int index);
    void CMD_SUB2_Click(int index);
    void SSPPoor_SUB2_Click(int index);

    // Leaves a panel without saving: its boxes emptied, its total "0", the panel hidden.
    void SPPoor_SUB1_EXIT_Click();
    void SPPoor_SUB2_EXIT_Click();
    // Closes the card and returns to an empty, focused roll-number box.
    void CMDPoor_EXIT_Click();

    // Opens a panel when this inspector may register the card's roll today, with what is stored.
    void CMDPoor_SUB1_Click();
    void CMDPoor_SUB2_Click();

    // Checks the boxes, asks, writes the MK_CHECK row and the roll's status in one transaction
    // and returns to the inspector panel.
    void SPPoor_SUB1_SAVE_Click();
    void SPPoor_SUB2_SAVE_Click();

    // What came of a save: written; not written (a failure, or the row changed meanwhile); refused
    // as the lookup refuses a roll; or, inside a save only, unknown as the link died on the commit.
    enum class SaveOutcome { Saved, NotSaved, Shipped, Merged, Missing, Unknown };

private:
    // LBDPoor(13) := the sum of the piece-count boxes, after every key and edit.
    void recomputeCountTotal();
    // LBDPoor(12) := the sum of the defect-weight boxes. A sum above the roll weight is refused
    // with a message and the box just edited emptied first, so the total is what is left.
    void recomputeWeightTotal();

    // The card's roll (the lookup's RollCard), the chosen station, the inspector who looked the
    // roll up and today's work date; the save trims the roll number at both ends, the opening
    // only at its end.
    RegistrationKey cardKey(bool forSave) const;
    CardSummary cardSummary() const;
    // The opening's first steps, alike for both panels: the resets and the check of who may
    // register the roll. False when refused.
    bool mayOpen(RegistrationPanel panel);
    // Runs a load query and leaves it open on its first row; false (the query closed, its message
    // shown) when it does not open or when today's row belongs to another inspector. *exists says
    // whether there is a row.
    bool loadRegistration(const QString &sql, bool *exists);
    // The values to write, made from the others as the save's transaction reads them (all 0 for
    // the counts); nothing when they cannot be made from them.
    using ValuesFor = std::function<std::optional<KindValues>(const WeightOthers &others)>;
    // Writes the entry (its values made by `values`) and the roll's status as the panel's save does, first settling
    // a save of the same row whose commit went unanswered; never Unknown.
    SaveOutcome save(RegistrationEntry save, const ValuesFor &values);
    // The registration statement and the status statement in one transaction. Nothing is written
    // when either fails, when the roll can no longer be registered (shipped, merged or gone, as
    // the lookup would judge it now), when an insert finds the roll registered for the day by
    // another station since the panel opened, or when the values cannot be made. Unknown when the
    // link died on the commit.
    SaveOutcome writeRegistration(RegistrationEntry &save, const ValuesFor &values);
    // Whether what the save wrote is in the database: its row with its values and the roll
    // marked inspected. Nothing when the server cannot be asked.
    std::optional<bool> writtenIsThere(const RegistrationEntry &save);
    // The message of a save's outcome; a saved roll returns to the inspector panel.
    void finishSave(SaveOutcome outcome);
    void returnToInspectorPanel();

    StationWindow &w;
    RollLookup &lookup_; // the card whose roll is registered
    QObject guard_;
    // RegistrationMode of the panel opened last, kInsertMode or kUpdateMode.
    QString registrationMode_;
    // As read by the last opening of the weight panel, for the checks before the confirmation;
    // the save itself reads them again under its lock.
    WeightOthers weightOthers_{};
    // A save whose commit went unanswered and could not be looked up at once; the next save of
    // the same row looks it up first, so that a save that did go through is not inserted again.
    std::optional<RegistrationEntry> unconfirmed_;
};
