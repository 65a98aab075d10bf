#pragma once

#include <array>

// The thirteen defect kinds shared by the piece-count and defect-weight panels. A kind's number
// is the index of its entry box, its column in the load queries and its place in the statements.
struct DefectKind {
    int column;               // place in the panel grid: column 1..3
    int row;                  // and row 1..5
    const char *korean;       // UTF-8
    const char *vietnamese;   // UTF-8
    int countKey;             // index of CMD_SUB1 / SSPPoor_SUB1 in this row
    int countUnitLabel;       // LBLPoor index of the "EA" label
    int weightUnitLabel;      // LBLPoor index of the "Kg" label
    const char *countColumn;  // MK_CHECK column of the count, read and written
    const char *weightColumn; // MK_CHECK column the weight is written to
    // The columns whose sum the weight panel shows, in the order the mill's tools name them; the
    // written column is one of them. Other programs write the rest; the station never does.
    std::array<const char *, 7> weightRead;
};

inline constexpr int kDefectKindCount = 13;

// One row a kind, as the table is read; the formatter would spread the long row over ten lines.
// clang-format off
inline constexpr std::array<DefectKind, kDefectKindCount> kDefectKinds{{
    {1, 1, "비사", "Sợi lạ", 0, 11, 26, "G_BS", "BY_SSBS", {"BY_SSBS"}},
    {1, 2, "멍거지", "Bông gòn", 1, 12, 19, "G_MG", "BY_MGG", {"BY_MGG"}},
    {1, 3, "세사, 태사", "Chỉ thô . chỉ mảnh", 2, 13, 20, "G_SS", "BY_SSTS", {"BY_SSTS", "BY_OTHER"}},
    {1, 4, "위사,위단", "Vợn ngang", 4, 15, 22, "G_YD", "BF_YKD",
     {"BY_IP", "BP_YARN", "BY_IY", "BY_YB", "BF_YKD", "BF_TGMURA", "BF_TAPEMURA"}},
    {1, 5, "하네 , 빵구", "Hane . Lủng lỗ", 5, 18, 21, "G_HN", "BF_HN", {"BF_HN", "BF_BG"}},
    {2, 1, "사절", "Đứt sợi", 3, 14, 23, "G_SJ", "BF_ODP", {"BF_ODP"}},
    {2, 2, "스판 불량", "Lỗi span", 6, 16, 24, "G_SP", "BY_SP", {"BY_SP", "BP_REPEAT", "BP_CUT", "BP_OTHER"}},
    {2, 3, "속실 이탈", "Bung chỉ trong", 7, 17, 25, "G_OTHER", "BF_OTHER", {"BF_OTHER"}},
    {2, 4, "곱먹음", "Kim móc", 8, 33, 27, "G_FLO", "BF_FLO", {"BF_FLO"}},
    {2, 5, "니들 라인", "Đường kim", 9, 43, 28, "G_ND", "BF_ND", {"BF_ND"}},
    {3, 1, "침절", "Gãy Kim", 10, 32, 29, "G_CJ", "BF_CJ", {"BF_CJ"}},
    {3, 2, "기름 오염", "Giọt dầu . Đường dầu", 11, 42, 30, "G_OL", "BP_OL", {"BP_OL"}},
    {3, 3, "정비, 기타", "Sửa máy .ETC", 12, 45, 31, "G_MS", "BP_MS", {"BP_MS"}},
}};
// clang-format on

// The count-panel box that stands in the same row as key (or frame) i.
inline constexpr int countBoxForKey(int key)
{
    for (int k = 0; k < kDefectKindCount; ++k)
        if (kDefectKinds[k].countKey == key)
            return k;
    return -1;
}

// Whether the weight panel shows this kind as a sum of several columns.
inline constexpr bool weightIsSum(const DefectKind &kind)
{
    return kind.weightRead[1] != nullptr;
}
