#pragma once

#include "registration/registration_messages.h"
#include "registration/registration_statements.h"

#include <QString>
#include <QtGlobal>

// RegistrationMode: how the panel's opening found the roll's row for the day.
inline constexpr char kInsertMode[] = "I"; // no row yet: the save inserts one
inline constexpr char kUpdateMode[] = "U"; // this inspector's row: the save updates it

// One registration of the card's roll: which panel, where it goes (the key, from the roll card,
// the station and the work date), how (RegistrationMode), and what (a value per defect kind, as
// the statement writes it). The boxes are where the values are typed; the save reads them once,
// into this, and writes from this.
struct RegistrationEntry {
    RegistrationPanel panel = RegistrationPanel::Counts;
    RegistrationKey key;
    QString RegistrationMode;
    KindValues values{};

    bool inserting() const { return RegistrationMode == QLatin1String(kInsertMode); }
};

// What the save reads from a panel's thirteen boxes: the value of each kind as its statement
// writes it and the total the confirmation states; or the first kind whose box holds nothing
// storable (refusedKind, with the values before it).
struct KindsRead {
    KindValues values{};
    int refusedKind = -1;
    double total = 0;
};
using BoxTexts = std::array<QString, kDefectKindCount>;
// Piece counts (countFromBox); the total as a wide sum, which the save refuses beyond the 16
// bits of a count.
KindsRead readCounts(const BoxTexts &boxes);
// Defect weights (weightFromBox), the total the sum of the entered weights.
KindsRead readWeights(const BoxTexts &boxes);
// A count total as the confirmation and LBDPoor(13) state it; whether a count column holds it.
QString countTotalText(qint64 total);
bool isCountTotal(qint64 total);
