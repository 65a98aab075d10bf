#pragma once

// The values of KeypadTarget::InputTarget: which entry box the touch keypad types into. Any other value, the
// empty text included, means none.
namespace input_target {
inline constexpr char kPassword[] = "TXTPW";        // TXTPW on SP2
inline constexpr char kRollNumber[] = "SPBARCODE";  // TxtBarcode
inline constexpr char kMerge[] = "SPFAB_MERGE";     // TXTMEG_BARCODE(InputIndex)
inline constexpr char kCounts[] = "SPPoor_SUB1";    // txtPoor_SUB1(InputIndex)
inline constexpr char kWeights[] = "SPPoor_SUB2";   // txtPoor_SUB2(InputIndex)
} // namespace input_target
