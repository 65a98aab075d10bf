#include "mill_schema.h"

namespace mill {
namespace {

constexpr TextColumn kDayMake[] = {
    {"ROLL_NUM", 13, true},      {"JOB_DATE", 10, false},  {"MACH_CODE", 10, false},
    {"ORD_SERL", 10, false},     {"DAY_GUBUN", 2, false},  {"LOT_NO", 20, false},
    {"CHULHA_STATUS", 1, false}, {"CHK_STATUS", 1, false}, {"NOTE", 50, false},
};

// The registration is found by roll, production day and check day; the rest of the roll key
// may be missing in rows other programs wrote.
constexpr TextColumn kCheck[] = {
    {"JOB_DATE", 10, true}, {"MACH_CODE", 10, false}, {"ORD_SERL", 10, false}, {"DAY_GUBUN", 2, false},
    {"ROLL_NUM", 13, true}, {"CHECK_DATE", 10, true}, {"LOT_NO", 20, false},   {"IPT_CODE", 10, false},
    {"CHECKER", 10, false}, {"INS_SCODE", 10, false}, {"UP_SCODE", 10, false},
};

constexpr DeclaredTable kTables[] = {
    {"MK_DAYMAKE", kDayMake, "ROLL_NUM"},
    // No key: nothing at the mill refuses a second registration row for a roll and day, which is
    // why a save locks the roll's key range before it inserts.
    {"MK_CHECK", kCheck, nullptr},
};

} // namespace

std::span<const DeclaredTable> declaredTables()
{
    return kTables;
}

} // namespace mill
