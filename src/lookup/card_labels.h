#pragma once

// What the card's hidden labels LBLPoor(34) to LBLPoor(38) show: the roll's keys and the station
// and inspector codes. They show the card's values; nothing reads them back.
namespace card {
inline constexpr int kMachCode = 34;
inline constexpr int kOrdSerl = 35;
inline constexpr int kDayGubun = 36;
inline constexpr int kStationCode = 37; // written by the station click
inline constexpr int kChecker = 38;
} // namespace card
