#include "db/production_tables.h"

namespace production {
namespace {

constexpr ColumnKind T = ColumnKind::Text;
constexpr ColumnKind W = ColumnKind::Weight;
constexpr ColumnKind C = ColumnKind::Count;
constexpr ColumnKind S = ColumnKind::Stamp;

// The texts the station writes (Column::writtenLength), besides a roll number.
constexpr int kStatusLength = int(sizeof(kMerged)) - 1; // CHK_STATUS: kInspected, kMerged
constexpr int kWorkDateLength = 10;                     // CHECK_DATE: '2026/12/10'
constexpr int kStationCodeLength = 2;                   // IPT_CODE: '01' to '04'

// clang-format off: a table's columns stay laid out as rows of a table.
constexpr Column kDayMake[] = {
    {"ROLL_NUM", T}, {"JOB_DATE", T},      {"MACH_CODE", T},  {"ORD_SERL", T},
    {"DAY_GUBUN", T}, {"LOT_NO", T},       {"WEIGHT", W},     {"BAD_KG", W},
    {"CHULHA_STATUS", T}, {"CHK_STATUS", T, kStatusLength}, {"ADD_KG", W},
    {"NOTE", T, kRollNumberLength}, // the partner's roll number of a merge
};

constexpr Column kDayOrder[] = {
    {"ORDER_DATE", T}, {"MACH_CODE", T}, {"ORD_SERL", T}, {"DAY_GUBUN", T}, {"COM_CODE", T},
    {"PO_NO", T},      {"WS_SERL", T},   {"NAME_NO", T},  {"CHIM_SU", T},
};

constexpr Column kJStyle[] = {{"COM_CODE", T}, {"PO_NO", T}, {"STYLE_NO", T}};

constexpr Column kWorksheet[] = {
    {"COM_CODE", T},   {"PO_NO", T},   {"WS_SERL", T}, {"WS_NAME", T},
    {"YARN_GUBUN", T}, {"TG_CODE", T}, {"TF_CODE", T}, {"TFS_CODE", T},
};

constexpr Column kWsPattern[] = {
    {"COM_CODE", T}, {"PO_NO", T}, {"WS_SERL", T}, {"NAME_NO", T}, {"GUBUN_NAME", T},
};

constexpr Column kTsl15[] = {{"CODE", T}, {"SNAME", T}};

constexpr Column kMachine[] = {{"MACH_CODE", T}, {"MACH_NAME", T}, {"USE_YN", T}, {"FT_CODE", T}};

constexpr Column kCheck[] = {
    {"JOB_DATE", T}, {"MACH_CODE", T}, {"ORD_SERL", T}, {"DAY_GUBUN", T}, {"ROLL_NUM", T},
    {"CHECK_DATE", T, kWorkDateLength}, {"LOT_NO", T}, {"IPT_CODE", T, kStationCodeLength}, {"CHECKER", T},
    // Piece counts written by the station, then the one it only reads.
    {"G_BS", C}, {"G_MG", C}, {"G_SS", C}, {"G_YD", C}, {"G_HN", C}, {"G_SJ", C}, {"G_SP", C},
    {"G_OTHER", C}, {"G_FLO", C}, {"G_ND", C}, {"G_CJ", C}, {"G_OL", C}, {"G_MS", C},
    {"G_SB", C},
    // Defect weights written by the station.
    {"BY_SSBS", W}, {"BY_MGG", W}, {"BY_SSTS", W}, {"BF_YKD", W}, {"BF_HN", W}, {"BF_ODP", W},
    {"BY_SP", W}, {"BF_OTHER", W}, {"BF_FLO", W}, {"BF_ND", W}, {"BF_CJ", W}, {"BP_OL", W},
    {"BP_MS", W},
    // Weights other programs record; the station adds them into its kinds.
    {"BY_OTHER", W}, {"BY_IP", W}, {"BP_YARN", W}, {"BY_IY", W}, {"BY_YB", W},
    {"BF_TGMURA", W}, {"BF_TAPEMURA", W}, {"BF_BG", W}, {"BP_REPEAT", W}, {"BP_CUT", W},
    {"BP_OTHER", W},
    {"INS_DATE", S}, {"INS_SCODE", T}, {"UP_DATE", S}, {"UP_SCODE", T},
};

constexpr Column kUser[] = {{"TEAM_CODE", T}, {"EMP_CODE", T}, {"EMP_KNAME", T}, {"USE_OX", T}};

constexpr Table kTables[] = {
    {MK_DAYMAKE, kDayMake},       {MK_DAY_ORDER, kDayOrder}, {MK_JSTYLE, kJStyle},
    {MK_WORKSHEET, kWorksheet},   {MK_WS_PATTERN, kWsPattern}, {TSL15, kTsl15},
    {MK_MACHINE, kMachine},       {MK_CHECK, kCheck},        {TCFUSER, kUser},
};
// clang-format on

} // namespace

std::span<const Table> tables()
{
    return kTables;
}

const Table *findTable(QAnyStringView name)
{
    for (const Table &table : kTables) {
        if (QAnyStringView::compare(name, QLatin1StringView(table.name)) == 0)
            return &table;
    }
    return nullptr;
}

const Column *findColumn(QAnyStringView table, QAnyStringView column)
{
    const Table *found = findTable(table);
    if (!found)
        return nullptr;
    for (const Column &c : found->columns) {
        if (QAnyStringView::compare(column, QLatin1StringView(c.name)) == 0)
            return &c;
    }
    return nullptr;
}

} // namespace production
