#pragma once

#include <QString>
#include <optional>

// How the merge panel reads a roll and its weights; plain rules, without a window.

// ADD_KG as the merged test reads it: the number rounded to a whole one, halves to the even one
// (0.3 and 0.5 read 0, 1.5 reads 2). A blank text or NULL (read as "") is 0; a text that is not a
// number gives nothing.
std::optional<double> wholeAddKg(const QString &addKg);

// CHK_STATUS "M": the roll was merged into another one. Read as the server compares it ('m' and
// 'M ' are "M"); the one place the station decides it.
bool isMergedStatus(const QString &chkStatus);

// A roll counts as merged when CHK_STATUS is "M" (isMergedStatus), or its ADD_KG is not a whole 0, or NOTE
// is not exactly empty. An ADD_KG that is not a number counts as merged: a roll whose added
// weight cannot be read is never merged a second time.
bool isMergedRoll(const QString &chkStatus, const QString &addKg, const QString &note);

// One total of the panel: the two captions added up, in the shortest plain decimal form (12.3 and
// 4.1 give 16.4). Empty when either caption is not a number, as the roll card shows no net weight
// for a roll without weights: a total that left a weight out would look right and be wrong.
QString mergeTotalText(const QString &base, const QString &merged);

// Whether a net-weight caption can be stored as ADD_KG: a plain decimal such as 23.5, 8 or -0.25
// (no blanks, no exponent, no grouping), which any server turns into the number it shows.
bool isStorableWeight(const QString &caption);

// The roll number a merge or cancel statement writes to: the box text trimmed at both ends and
// in upper case (the lookup itself drops trailing blanks only).
QString statementRollNumber(const QString &boxText);
