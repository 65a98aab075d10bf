#pragma once

// What the indexes of LBLSTD and LBLMRG hold: the same scheme on both sides (kBaseSide and
// kMergedSide, merge_pair.h). Value label kFirstValue + c shows column c of the side's roll.
namespace merge_label {
inline constexpr int kFirstValue = 8; // 8 to 12: customer, style, fabric, combo, lot
inline constexpr int kLastText = 12;
inline constexpr int kWeight = 13;    // produced kg
inline constexpr int kBadKg = 14;     // defect kg
inline constexpr int kNetWeight = 15; // REAL_KG, what a merge adds to the base roll
inline constexpr int kFirstCode = 16; // hidden: YARN_GUBUN, TG_CODE, TF_CODE, TFS_CODE
inline constexpr int kLastCode = 19;
} // namespace merge_label

// The pictures of SPMSG.
inline constexpr int kMismatchPicture = 0;    // yarn or fabric codes differ
inline constexpr int kMissingRollPicture = 1; // enter the roll number
