#pragma once

#include <QString>

struct RollRow;

// The keys of a roll's production row, which MK_DAYMAKE and MK_CHECK share.
struct RollKey {
    QString JOB_DATE;
    QString MACH_CODE;
    QString ORD_SERL;
    QString DAY_GUBUN;
    QString ROLL_NUM; // as the lookup searched for it (rollNumberOf)

    bool operator==(const RollKey &) const = default;
};

// The roll looked up last, as the lookup read it. The card's labels show it; the registrations
// read it from here, so that a label's format never reaches a statement. Texts are kept as read:
// the card formats the numbers when it shows them.
struct RollCard {
    QString SNAME;
    QString STYLE_NO;
    QString WS_NAME;
    QString GUBUN_NAME;
    QString LOT_NO;
    QString MACH_NAME;
    QString CHIM_SU;
    QString WEIGHT; // produced kg
    QString BAD_KG; // defect kg
    QString G_TOT;  // pieces registered so far
    RollKey key;
    QString CHECKER;         // the inspector who looked the roll up
    QString RollCheckStatus; // CHK_STATUS, blanks trimmed at both ends

    // The card of a row the lookup accepted, under the number it searched for and the
    // inspector's code.
    static RollCard fromRow(const RollRow &row, const QString &rollNumber, const QString &checker);

    // What ClearRollSummary leaves: descriptions and production date empty, weights 0. The keys,
    // the piece count, the inspector and the status stay, as they always have.
    void clearSummary();

    // The weights as the card shows them, "#0.00"; the net weight empty when either is no number.
    QString weightText() const;
    QString badKgText() const;
    QString netWeightText() const;
    // The registered pieces, "#0".
    QString pieceCountText() const;
    // The weight the defect weights must stay within: the roll weight as the inspector reads it on
    // the card, to hundredths; 0 when it is no number.
    double shownWeight() const;
};
