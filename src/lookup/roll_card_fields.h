#pragma once

// The card fields that are worked out rather than copied from the row.

#include <QString>

// The roll number a lookup searches for: the box's text in upper case without trailing blanks.
// Leading blanks stay, as the scanner or the keys put them there.
QString rollNumberOf(const QString &boxText);

// The inspector's employee code from the inspector label "NAME\r\n(CODE8CHR)": of the trimmed
// label, the eight characters before the last one. A shorter label is used whole.
QString checkerCodeOf(const QString &inspectorLabel);

// What the card shows as the net weight: WEIGHT minus BAD_KG as "#0.00", or empty when either
// of them is not a number.
QString netWeightText(const QString &weight, const QString &badKg);
