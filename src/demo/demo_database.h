#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A demo production database for training, demos and tests: four inspection teams, machines,
// customers, orders, styles, worksheets, patterns, and rolls that show every case a station
// meets. Production dates are fixed (the rolls below never change); only the inspection dates
// follow the work date of the moment the database is made.
namespace demo {

inline constexpr char kNormalRoll[] = "R261210A00001";
inline constexpr char kSecondNormalRoll[] = "R261210A00002";
inline constexpr char kShippedRoll[] = "R261210A00003";
inline constexpr char kMergeBaseRoll[] = "R261210B00001";   // ADD_KG and NOTE set
inline constexpr char kMergedRoll[] = "R261210B00002";      // CHK_STATUS 'M', NOTE the base roll
inline constexpr char kNoOrderRoll[] = "R261210C00001";     // no MK_DAY_ORDER row
inline constexpr char kRegisteredTodayRoll[] = "R261210D00001";
inline constexpr char kRegisteredEarlierRoll[] = "R261210D00002";
inline constexpr char kMergeableRollA[] = "R261210E00001";  // same yarn and fabric codes...
inline constexpr char kMergeableRollB[] = "R261210E00002";  // ...as this one
inline constexpr char kMismatchRollA[] = "R261210F00001";   // fabric codes differ...
inline constexpr char kMismatchRollB[] = "R261210F00002";   // ...from this one's
inline constexpr char kNoWeightRoll[] = "R261210G00001";    // WEIGHT and BAD_KG NULL
// Registration cases under today's work date.
inline constexpr char kRegisteredTodayOtherRoll[] = "R261210D00003";  // by kOtherChecker, not finished
inline constexpr char kSummedWeightsRoll[] = "R261210D00004";         // weights other programs added to
inline constexpr char kPaddedCheckerRoll[] = "R261210D00005";         // finished, CHECKER padded with blanks
inline constexpr char kSmallAddKgBaseRoll[] = "R261210H00001";  // ADD_KG 0.3 and a NOTE: merged...
inline constexpr char kSmallMergedRoll[] = "R261210H00002";      // ...with this 0.3 kg remnant
inline constexpr char kSmallAddKgRoll[] = "R261210H00003";       // ADD_KG 0.3, no NOTE: not merged
inline constexpr char kTotalsRollA[] = "R261210H00004";          // 12.3 kg and...
inline constexpr char kTotalsRollB[] = "R261210H00005";          // ...4.1 kg, merge totals 16.4
inline constexpr char kMismatchedBaseRoll[] = "R261210J00001";   // joined, although yarn and fabric...
inline constexpr char kMismatchedMergedRoll[] = "R261210J00002"; // ...codes differ: no cancel

// Who registered the two registered rolls.
inline constexpr char kTodayChecker[] = "20510001";
inline constexpr char kEarlierChecker[] = "20530002";
inline constexpr char kOtherChecker[] = "20510002";

// Active inspectors (USE_OX '0') per inspection team.
inline constexpr int kActiveInspectors2051 = 23;
inline constexpr int kActiveInspectors2053 = 20;

} // namespace demo

struct DemoOptions {
    QDateTime now = QDateTime::currentDateTime();  // decides today's work date
    int generatedRolls = 0;                         // extra inspected rolls, for benchmarks
};

struct DemoCase {
    QString rollNumber;
    QString shows;
};

struct DemoSummary {
    QString workDate;        // CHECK_DATE of the roll registered today
    QStringList counts;      // "TCFUSER: 79 rows (…)" and the like
    QList<DemoCase> cases;   // the rolls worth trying, with what each shows
    QStringList lines() const;
};

// The work date of a moment as stored in CHECK_DATE, 'yyyy/MM/dd': a night shift after
// midnight still belongs to the day before, up to 06:00.
QString workDateOf(const QDateTime &moment);

// Makes a new database file holding the demo data. Refuses a file that already exists.
bool createDemoDatabase(const QString &file, const DemoOptions &options, DemoSummary *summary = nullptr,
                        QString *error = nullptr);
