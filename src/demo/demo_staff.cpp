#include "demo/demo_tables.h"

#include "db/production_tables.h"
#include "demo/row_inserter.h"

#include <QSqlDatabase>

namespace {

struct Team {
    const char *code;
    int active;
    int inactive;
};

// Room 1's team pages in the worker grid (more than 20); room 2's fills it exactly.
constexpr Team kTeams[] = {
    {"2051", demo::kActiveInspectors2051, 2},
    {"2053", demo::kActiveInspectors2053, 1},
    {"2055", 12, 1},
    {"2057", 8, 0},
    {"1010", 5, 0},  // knitters: never listed by an inspection station
};

constexpr const char *kKoreanSurnames[] = {"김", "이", "박", "최", "정", "강", "조", "윤",
                                           "장", "임", "한", "오", "서", "신", "권"};
constexpr const char *kKoreanGiven[] = {"민수", "지영", "서연", "도윤", "하준", "수빈", "예은", "현우",
                                        "지훈", "은지", "유진", "성민", "혜진", "준호", "미경"};

struct VietnameseName {
    const char *plain;
    const char *marked;
};
constexpr VietnameseName kVietFamily[] = {
    {"Nguyen", "Nguyễn"}, {"Tran", "Trần"}, {"Le", "Lê"},   {"Pham", "Phạm"}, {"Hoang", "Hoàng"},
    {"Vu", "Vũ"},         {"Dang", "Đặng"}, {"Bui", "Bùi"}, {"Do", "Đỗ"},     {"Ngo", "Ngô"},
};
constexpr VietnameseName kVietMiddle[] = {{"Van", "Văn"}, {"Thi", "Thị"}};
constexpr VietnameseName kVietGiven[] = {
    {"An", "An"},         {"Binh", "Bình"},   {"Cuong", "Cường"}, {"Dung", "Dũng"}, {"Giang", "Giang"},
    {"Hoa", "Hoa"},       {"Hung", "Hùng"},   {"Lan", "Lan"},     {"Mai", "Mai"},   {"Nam", "Nam"},
    {"Phuong", "Phương"}, {"Quang", "Quang"}, {"Son", "Sơn"},     {"Tuan", "Tuấn"}, {"Yen", "Yến"},
};

// Names are unique over the whole table: the k-th Korean (or Vietnamese) name never repeats an
// earlier one because the given name shifts each time the surname list wraps.
QString koreanName(int k)
{
    const int surnames = std::size(kKoreanSurnames);
    const int given = std::size(kKoreanGiven);
    return QString::fromUtf8(kKoreanSurnames[k % surnames])
           + QString::fromUtf8(kKoreanGiven[(k + k / surnames * 2) % given]);
}

QString vietnameseName(int k)
{
    const int families = std::size(kVietFamily);
    const int given = std::size(kVietGiven);
    const VietnameseName &family = kVietFamily[k % families];
    const VietnameseName &middle = kVietMiddle[k % 2];
    const VietnameseName &first = kVietGiven[(k + k / families * 3) % given];
    // Most are written without diacritics, as the mill's own data mostly is; some keep them.
    const bool marked = k % 4 == 3;
    auto pick = [marked](const VietnameseName &n) { return QString::fromUtf8(marked ? n.marked : n.plain); };
    return pick(family) + QLatin1Char(' ') + pick(middle) + QLatin1Char(' ') + pick(first);
}

} // namespace

bool insertDemoStaff(QSqlDatabase &db, DemoSummary &summary, QString *error)
{
    RowInserter users(db, production::TCFUSER, {"TEAM_CODE", "EMP_CODE", "EMP_KNAME", "USE_OX"});
    int korean = 0;
    int vietnamese = 0;
    int rows = 0;
    QStringList perTeam;
    for (const Team &team : kTeams) {
        const int people = team.active + team.inactive;
        for (int i = 0; i < people; ++i) {
            const QString code =
                QString::fromLatin1(team.code) + QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            const QString name = i % 2 == 0 ? koreanName(korean++) : vietnameseName(vietnamese++);
            // The inactive ones come last in code order but sort anywhere by name.
            const QString useOx = i < team.active ? QStringLiteral("0") : QStringLiteral("1");
            if (!users.insert({QString::fromLatin1(team.code), code, name, useOx}))
                break;
            ++rows;
        }
        perTeam << QStringLiteral("%1: %2 active, %3 inactive")
                       .arg(QLatin1StringView(team.code))
                       .arg(team.active)
                       .arg(team.inactive);
    }
    if (!users.ok()) {
        if (error)
            *error = users.error();
        return false;
    }
    summary.counts << QStringLiteral("TCFUSER: %1 people (%2)").arg(rows).arg(perTeam.join(QStringLiteral("; ")));
    return true;
}
