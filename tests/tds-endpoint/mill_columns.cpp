/*
 * Holds constant tables of each production table's columns and their types, and answers lookups on
 * them. tables hands out the whole list; findTable and columnType search it in order, comparing
 * names in any case, and return nullptr or nothing when there is no match. A column not listed for
 * a table has no type here, even when another table lists a column of that name.
 */
#include "mill_columns.h"

namespace mill {
namespace {

// One-letter aliases keep the column lists compact.
constexpr ColumnType V = ColumnType::Varchar;
constexpr ColumnType D = ColumnType::Decimal;
constexpr ColumnType S = ColumnType::SmallInt;
constexpr ColumnType T = ColumnType::DateTime;

// The three weights are decimal; every other column, dates included, is varchar.
constexpr Column kTypedDayMake[] = {
    {"ROLL_NUM", V}, {"JOB_DATE", V}, {"MACH_CODE", V}, {"ORD_SERL", V}, {"DAY_GUBUN", V},     {"LOT_NO", V},
    {"WEIGHT", D},   {"BAD_KG", D},   {"ADD_KG", D},    {"NOTE", V},     {"CHULHA_STATUS", V}, {"CHK_STATUS", V},
};

// Every column of the day's orders is varchar.
constexpr Column kTypedDayOrder[] = {
    {"ORDER_DATE", V}, {"MACH_CODE", V}, {"ORD_SERL", V}, {"DAY_GUBUN", V}, {"COM_CODE", V},
    {"PO_NO", V},      {"WS_SERL", V},   {"NAME_NO", V},  {"CHIM_SU", V},
};

constexpr Column kTypedJStyle[] = {{"COM_CODE", V}, {"PO_NO", V}, {"STYLE_NO", V}};

// All eight worksheet columns are varchar.
constexpr Column kTypedWorksheet[] = {
    {"COM_CODE", V},   {"PO_NO", V},   {"WS_SERL", V}, {"WS_NAME", V},
    {"YARN_GUBUN", V}, {"TG_CODE", V}, {"TF_CODE", V}, {"TFS_CODE", V},
};

constexpr Column kTypedWsPattern[] = {{"COM_CODE", V}, {"PO_NO", V}, {"WS_SERL", V}, {"NAME_NO", V}, {"GUBUN_NAME", V}};

constexpr Column kTypedTsl15[] = {{"CODE", V}, {"SNAME", V}};

// All four machine columns are varchar.
constexpr Column kTypedMachine[] = {{"MACH_CODE", V}, {"MACH_NAME", V}, {"USE_YN", V}, {"FT_CODE", V}};

// Registrations: the roll's key, who checked it, the defect piece counts (G_*), the defect
// weights (B*_*), and the stamps of the row's writers.
constexpr Column kTypedCheck[] = {
    {"JOB_DATE", V},    {"MACH_CODE", V}, {"ORD_SERL", V},  {"DAY_GUBUN", V}, {"ROLL_NUM", V}, {"CHECK_DATE", V},
    {"LOT_NO", V},      {"IPT_CODE", V},  {"CHECKER", V},   {"G_BS", S},      {"G_MG", S},     {"G_SS", S},
    {"G_YD", S},        {"G_HN", S},      {"G_SJ", S},      {"G_SP", S},      {"G_OTHER", S},  {"G_FLO", S},
    {"G_ND", S},        {"G_CJ", S},      {"G_OL", S},      {"G_MS", S},      {"G_SB", S},     {"BY_SSBS", D},
    {"BY_MGG", D},      {"BY_SSTS", D},   {"BF_YKD", D},    {"BF_HN", D},     {"BF_ODP", D},   {"BY_SP", D},
    {"BF_OTHER", D},    {"BF_FLO", D},    {"BF_ND", D},     {"BF_CJ", D},     {"BP_OL", D},    {"BP_MS", D},
    {"BY_OTHER", D},    {"BY_IP", D},     {"BP_YARN", D},   {"BY_IY", D},     {"BY_YB", D},    {"BF_TGMURA", D},
    {"BF_TAPEMURA", D}, {"BF_BG", D},     {"BP_REPEAT", D}, {"BP_CUT", D},    {"BP_OTHER", D}, {"INS_DATE", T},
    {"INS_SCODE", V},   {"UP_DATE", T},   {"UP_SCODE", V},
};

// All four user columns are varchar.
constexpr Column kTypedUser[] = {{"TEAM_CODE", V}, {"EMP_CODE", V}, {"EMP_KNAME", V}, {"USE_OX", V}};

// The order of this list is the order tables and findTable search.
constexpr Table kTypedTables[] = {
    {"MK_DAYMAKE", kTypedDayMake},     {"MK_DAY_ORDER", kTypedDayOrder},   {"MK_JSTYLE", kTypedJStyle},
    {"MK_WORKSHEET", kTypedWorksheet}, {"MK_WS_PATTERN", kTypedWsPattern}, {"TSL15", kTypedTsl15},
    {"MK_MACHINE", kTypedMachine},     {"MK_CHECK", kTypedCheck},          {"TCFUSER", kTypedUser},
};

} // namespace

// A span over the static array, valid for the whole run.
std::span<const Table> tables()
{
    return kTypedTables;
}

const Table *findTable(const QString &name)
{
    for (const Table &table : kTypedTables) {
        // The first table whose name matches wins: "mk_check" finds MK_CHECK.
        if (name.compare(QLatin1StringView(table.name), Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

std::optional<ColumnType> columnType(const Table &table, const QString &column)
{
    // Example: columnType of MK_CHECK for "g_bs" gives SmallInt; for "WEIGHT" it gives nothing,
    // since MK_CHECK does not list WEIGHT.
    for (const Column &c : table.columns) {
        if (column.compare(QLatin1StringView(c.name), Qt::CaseInsensitive) == 0)
            return c.type;
    }
    return std::nullopt;
}

} // namespace mill
