#pragma once

#include <QString>
#include <optional>

// How the registration reads its boxes and the stored values. Counts are 16-bit whole numbers
// in the mill's database; weights are decimal kilograms written as the inspector typed them.

inline constexpr int kCountMin = -32768;
inline constexpr int kCountMax = 32767;

// A piece-count box as the save reads it: blanks trimmed, empty counts 0, a number rounds to
// the nearest whole number (a half to the even neighbour). Nothing for any other text or for a
// count outside kCountMin..kCountMax.
std::optional<int> countFromBox(const QString &text);

// A defect-weight box as the save writes it: the text trimmed, "0" when empty. Nothing unless it
// is a plain decimal number: digits with at most one "." (".5" and "5." included), no sign.
std::optional<QString> weightFromBox(const QString &text);

// What a kind shown as the sum of several columns writes into its own column, so that the next
// opening shows the entered weight again: the entered weight less the other columns' sum as
// stored. With nothing stored in the others, the entered text unchanged; nothing when the
// entered weight is below the others' sum.
std::optional<QString> ownPartOfWeight(const QString &entered, double others);

// A stored count as its box shows it: empty for zero and NULL, a whole number otherwise; a text
// that is not a number is shown as it is, so that the save names it instead of losing it.
QString countBoxText(const QString &stored);
// A stored weight as its box shows it: two decimals, empty for zero and for anything that is
// not a number.
QString weightBoxText(const QString &stored);
