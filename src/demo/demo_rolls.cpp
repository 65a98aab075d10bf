/*
 * Inserts the demo rolls into MK_DAYMAKE and their inspection registrations into MK_CHECK.
 * insertDemoRolls writes a fixed list of case rolls and twenty filler rolls of the day before. It
 * then writes five MK_CHECK rows whose dates follow the work date of options.now, fills the
 * summary with the cases worth trying, and finally adds the optional generated rolls. Roll rows
 * are built by position through rollValues, while MK_CHECK rows are built by column name through
 * checkValues. Both inserters are checked together by finish. Case rolls take their orders from
 * demoOrderKeys by index, so that order must stay fixed.
 */
#include "demo/demo_tables.h"

#include "db/production_tables.h"
#include "demo/row_inserter.h"

#include <QMap>
#include <QSqlDatabase>

namespace {

// rollValues builds its list by position, so its order must match these columns.
const QStringList kRollColumns = {"ROLL_NUM", "JOB_DATE", "MACH_CODE",     "ORD_SERL",   "DAY_GUBUN", "LOT_NO",
                                  "WEIGHT",   "BAD_KG",   "CHULHA_STATUS", "CHK_STATUS", "ADD_KG",    "NOTE"};

// There are thirteen count columns. insertGeneratedRolls writes them by index, and todayCounts
// gives one value per column in this order.
const QStringList kCountColumns = {"G_BS",    "G_MG",  "G_SS", "G_YD", "G_HN", "G_SJ", "G_SP",
                                   "G_OTHER", "G_FLO", "G_ND", "G_CJ", "G_OL", "G_MS"};

// One MK_DAYMAKE row. weight and badKg are QVariant so a typed NULL can be stored. addKg and note
// default to 0 and no note for rolls outside a merge.
struct Roll {
    const char *number;
    DemoOrderKey key;
    const char *lot;
    QVariant weight;
    QVariant badKg;
    const char *shipped;
    const char *checkStatus;
    double addKg = 0;
    const char *note = nullptr;
};

// A null pointer gives a null QString-typed QVariant, so the column gets NULL rather than an empty
// string.
QVariant textOrNull(const char *utf8)
{
    return utf8 ? QVariant(QString::fromUtf8(utf8)) : QVariant(QMetaType::fromType<QString>());
}

// Returns the values in kRollColumns order. Number, key and lot are read as Latin-1, while
// shipped, status and note may come out NULL.
QVariantList rollValues(const Roll &roll)
{
    return {QString::fromLatin1(roll.number),
            QString::fromLatin1(roll.key.date),
            QString::fromLatin1(roll.key.machine),
            QString::fromLatin1(roll.key.serial),
            QString::fromLatin1(roll.key.division),
            QString::fromLatin1(roll.lot),
            roll.weight,
            roll.badKg,
            textOrNull(roll.shipped),
            textOrNull(roll.checkStatus),
            roll.addKg,
            textOrNull(roll.note)};
}

// Lists the columns in the order of the MK_CHECK definition, so rows built from this list cover
// every column.
QStringList allCheckColumns()
{
    QStringList names;
    for (const production::Column &column : production::findTable(production::MK_CHECK)->columns)
        names << QString::fromLatin1(column.name);
    return names;
}

// One MK_CHECK row as another program or the station would have left it; columns not given are NULL.
QVariantList checkValues(const QStringList &columns, const Roll &roll, const QMap<QString, QVariant> &given)
{
    // The roll's key, number and lot overwrite any same-named entries in given, so the row always
    // matches its roll. values.value gives a null QVariant for any column not set.
    QMap<QString, QVariant> values = given;
    values.insert(QStringLiteral("JOB_DATE"), QString::fromLatin1(roll.key.date));
    values.insert(QStringLiteral("MACH_CODE"), QString::fromLatin1(roll.key.machine));
    values.insert(QStringLiteral("ORD_SERL"), QString::fromLatin1(roll.key.serial));
    values.insert(QStringLiteral("DAY_GUBUN"), QString::fromLatin1(roll.key.division));
    values.insert(QStringLiteral("ROLL_NUM"), QString::fromLatin1(roll.number));
    values.insert(QStringLiteral("LOT_NO"), QString::fromLatin1(roll.lot));
    QVariantList row;
    for (const QString &column : columns)
        row << values.value(column);
    return row;
}

// Same yyyy/MM/dd form as workDateOf, for example 2026/12/10.
QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

// Timestamp form used for INS_DATE, for example 2026-12-10 10:15:00.
QString stampText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// If both inserters failed, the rolls error is the one reported, because it is checked first.
bool finish(const RowInserter &rolls, const RowInserter &checks, QString *error)
{
    for (const RowInserter *inserter : {&rolls, &checks}) {
        if (!inserter->ok()) {
            if (error)
                *error = inserter->error();
            return false;
        }
    }
    return true;
}

// Count registrations as the station writes them: thirteen counts, weights left NULL.
bool insertGeneratedRolls(QSqlDatabase &db, int count, DemoSummary &summary, QString *error)
{
    // A zero or negative count adds no rows and no summary line.
    if (count <= 0)
        return true;
    RowInserter rolls(db, production::MK_DAYMAKE, kRollColumns);
    // Column order is key, number, check date, lot, IPT_CODE and CHECKER, then the thirteen
    // counts, then INS_DATE and INS_SCODE. The loop below fills the row by index in exactly this
    // order: 9 + 13 + 2 = 24 slots.
    QStringList checkColumns = {"JOB_DATE",   "MACH_CODE", "ORD_SERL", "DAY_GUBUN", "ROLL_NUM",
                                "CHECK_DATE", "LOT_NO",    "IPT_CODE", "CHECKER"};
    checkColumns << kCountColumns << "INS_DATE" << "INS_SCODE";
    RowInserter checks(db, production::MK_CHECK, checkColumns);
    const QList<DemoOrderKey> keys = demoOrderKeys();
    // This date is fixed, unlike the case registrations, which follow options.now.
    const QString checkDate = QStringLiteral("2026/12/11");
    // One value list is reused for every row; each pass overwrites all 24 slots, so no value
    // carries over from the previous row.
    QVariantList check(checkColumns.size());
    // The loop stops early once either inserter reports failure, and finish then returns that
    // error.
    for (int i = 1; i <= count && rolls.ok() && checks.ok(); ++i) {
        // Keys cycle by i modulo the key count: with 11 keys, roll 1 uses keys[1] and roll 11 uses
        // keys[0].
        const DemoOrderKey &key = keys[i % keys.size()];
        // Twelve zero-padded digits: i 42 gives G000000000042.
        const QString number = QStringLiteral("G%1").arg(i, 12, 10, QLatin1Char('0'));
        const QString lot = QStringLiteral("LG-%1").arg(QLatin1StringView(key.machine));
        // Checkers cycle through the 23 active team-2051 codes: i 22 gives 20510023, and i 23
        // wraps to 20510001.
        const QString checker =
            QStringLiteral("2051%1").arg(i % demo::kActiveInspectors2051 + 1, 4, 10, QLatin1Char('0'));
        // WEIGHT runs from 15.00 to 24.99: i 1234 gives 15 + 234/100 = 17.34. BAD_KG is (i mod
        // 7)/10, from 0.0 to 0.6. Each roll is unshipped with CHK_STATUS 'Y'.
        rolls.insert({number, QString::fromLatin1(key.date), QString::fromLatin1(key.machine),
                      QString::fromLatin1(key.serial), QString::fromLatin1(key.division), lot,
                      15.0 + (i % 1000) / 100.0, (i % 7) / 10.0, QStringLiteral("N"), QStringLiteral("Y"), 0,
                      QVariant(QMetaType::fromType<QString>())});
        int c = 0;
        check[c++] = QString::fromLatin1(key.date);
        check[c++] = QString::fromLatin1(key.machine);
        check[c++] = QString::fromLatin1(key.serial);
        check[c++] = QString::fromLatin1(key.division);
        check[c++] = number;
        check[c++] = checkDate;
        check[c++] = lot;
        // IPT_CODE cycles from 01 to 04: i 5 gives "02".
        check[c++] = QStringLiteral("0%1").arg(i % 4 + 1);
        check[c++] = checker;
        // Only G_BS (k 0, i mod 3) and G_SS (k 2, i mod 2) get nonzero counts; the other counts
        // are 0.
        for (qsizetype k = 0; k < kCountColumns.size(); ++k)
            check[c++] = k == 0 ? i % 3 : (k == 2 ? i % 2 : 0);
        check[c++] = QStringLiteral("2026-12-11 09:30:00");
        check[c++] = checker;
        checks.insert(check);
    }
    if (!finish(rolls, checks, error))
        return false;
    // The last number is padded like the loop's: a count of 1000 gives G000000001000.
    summary.counts << QStringLiteral("generated: %1 inspected rolls G000000000001 to G%2, each with one MK_CHECK row")
                          .arg(count)
                          .arg(count, 12, 10, QLatin1Char('0'));
    return true;
}

} // namespace

bool insertDemoRolls(QSqlDatabase &db, const DemoOptions &options, DemoSummary &summary, QString *error)
{
    const QList<DemoOrderKey> keys = demoOrderKeys();
    // M104 with ORD_SERL 009 matches no kOrders entry, so this roll has no order row.
    const DemoOrderKey noOrder{"2026/12/10", "M104", "009", "1"};
    // A null double QVariant, used for both WEIGHT and BAD_KG of the no-weight roll.
    const QVariant none(QMetaType::fromType<double>());

    // Net weight of the merged roll (8.30 - 0.30) went to the base roll as ADD_KG.
    const QList<Roll> cases = {
        {demo::kNormalRoll, keys[0], "L2612-001-01", 23.45, 0.35, "N", "N"},
        {demo::kSecondNormalRoll, keys[0], "L2612-001-01", 21.80, 0.0, "N", "N"},
        {demo::kShippedRoll, keys[0], "L2612-001-01", 22.10, 0.10, "Y", "Y"},
        {demo::kMergeBaseRoll, keys[1], "L2612-002-01", 20.40, 0.40, "N", "N", 8.0, demo::kMergedRoll},
        {demo::kMergedRoll, keys[1], "L2612-002-01", 8.30, 0.30, "N", "M", 0.0, demo::kMergeBaseRoll},
        {demo::kNoOrderRoll, noOrder, "L2612-009-01", 19.95, 0.15, "N", "N"},
        {demo::kRegisteredTodayRoll, keys[2], "L2612-003-01", 24.60, 0.60, "N", "Y"},
        {demo::kRegisteredEarlierRoll, keys[2], "L2612-003-01", 25.10, 0.50, "N", "Y"},
        {demo::kMergeableRollA, keys[1], "L2612-002-02", 18.70, 0.20, "N", "N"},
        {demo::kMergeableRollB, keys[3], "L2612-002-03", 17.90, 0.40, "N", "N"},
        {demo::kMismatchRollA, keys[0], "L2612-001-02", 22.75, 0.25, "N", "N"},
        {demo::kMismatchRollB, keys[4], "L2612-004-01", 21.35, 0.35, "N", "N"},
        {demo::kNoWeightRoll, keys[5], "L2612-001-03", none, none, "N", "N"},
        {demo::kRegisteredTodayOtherRoll, keys[2], "L2612-003-01", 23.80, 0.30, "N", "N"},
        {demo::kSummedWeightsRoll, keys[2], "L2612-003-02", 26.40, 0.20, "N", "N"},
        {demo::kPaddedCheckerRoll, keys[2], "L2612-003-02", 24.15, 0.15, "N", "Y"},
        {demo::kSmallAddKgBaseRoll, keys[1], "L2612-002-04", 19.60, 0.30, "N", "N", 0.3, demo::kSmallMergedRoll},
        {demo::kSmallMergedRoll, keys[3], "L2612-002-04", 0.50, 0.20, "N", "M", 0.0, demo::kSmallAddKgBaseRoll},
        {demo::kSmallAddKgRoll, keys[1], "L2612-002-05", 18.20, 0.20, "N", "N", 0.3},
        {demo::kTotalsRollA, keys[1], "L2612-002-06", 12.3, 0.0, "N", "N"},
        {demo::kTotalsRollB, keys[3], "L2612-002-06", 4.1, 0.0, "N", "N"},
        {demo::kMismatchedBaseRoll, keys[0], "L2612-001-04", 20.10, 0.10, "N", "N", 5.2, demo::kMismatchedMergedRoll},
        {demo::kMismatchedMergedRoll, keys[2], "L2612-003-02", 5.50, 0.30, "N", "M", 0.0, demo::kMismatchedBaseRoll},
    };

    // Case rolls go in first. The registrations below take cases[6], [7], [13], [14] and [15] by
    // index, so reordering the list changes which rolls get registered.
    RowInserter rolls(db, production::MK_DAYMAKE, kRollColumns);
    for (const Roll &roll : cases)
        rolls.insert(rollValues(roll));

    // Ordinary rolls of the day before, so that the rooms' machines have some production.
    static const char *const kFillerNumbers[] = {"R261209K00001", "R261209K00002", "R261209K00003", "R261209K00004",
                                                 "R261209K00005", "R261209K00006", "R261209K00007", "R261209K00008",
                                                 "R261209K00009", "R261209K00010", "R261209K00011", "R261209K00012",
                                                 "R261209K00013", "R261209K00014", "R261209K00015", "R261209K00016",
                                                 "R261209K00017", "R261209K00018", "R261209K00019", "R261209K00020"};
    int n = 0;
    for (const char *number : kFillerNumbers) {
        // Fillers use only keys 6 onward, the 2026/12/09 orders. With 11 keys, n cycles through
        // keys[6] to keys[10]: n 7 gives keys[6 + 7 % 5] = keys[8].
        const DemoOrderKey &key = keys[6 + n % (keys.size() - 6)];
        // Weight is 15 + (n*37 mod 1000)/100, so n 3 gives 16.11; BAD_KG cycles 0.0 to 0.3.
        rolls.insert(
            rollValues({number, key, "L2612-100-01", 15.0 + (n * 37 % 1000) / 100.0, (n % 4) / 10.0, "N", "N"}));
        ++n;
    }

    // earlierDay is parsed back from today and moved one day earlier, so both dates follow
    // options.now: at 2026-12-11 03:00, today is 2026/12/10 and earlierDay is 2026/12/09.
    const QString today = workDateOf(options.now);
    const QDate earlierDay = QDate::fromString(today, QStringLiteral("yyyy/MM/dd")).addDays(-1);
    const QStringList checkColumns = allCheckColumns();
    RowInserter checks(db, production::MK_CHECK, checkColumns);

    // Registration for cases[6], kRegisteredTodayRoll, made by kTodayChecker under today's work
    // date.
    QMap<QString, QVariant> todayRow = {
        {"CHECK_DATE", today},
        {"IPT_CODE", "01"},
        {"CHECKER", demo::kTodayChecker},
        {"INS_DATE", stampText(options.now)},
        {"INS_SCODE", demo::kTodayChecker},
    };
    // In kCountColumns order this sets G_BS 2, G_SS 1, G_SP 1 and G_MS 1, with every other count
    // at 0.
    const int todayCounts[] = {2, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    for (int k = 0; k < 13; ++k)
        todayRow.insert(kCountColumns[k], todayCounts[k]);
    // G_SB is not among kCountColumns, so it is set on its own.
    todayRow.insert(QStringLiteral("G_SB"), 1);
    // Registered weights, plus one that another program recorded (BF_BG adds into kind 4).
    for (const char *column :
         {"BY_SSBS", "BY_MGG", "BY_SSTS",   "BF_YKD",      "BF_HN", "BF_ODP",    "BY_SP",  "BF_OTHER",
          "BF_FLO",  "BF_ND",  "BF_CJ",     "BP_OL",       "BP_MS", "BY_OTHER",  "BY_IP",  "BP_YARN",
          "BY_IY",   "BY_YB",  "BF_TGMURA", "BF_TAPEMURA", "BF_BG", "BP_REPEAT", "BP_CUT", "BP_OTHER"})
        todayRow.insert(QString::fromLatin1(column), 0.0);
    // These four overwrite zeros that were already set; the other weight columns stay 0.0, not
    // NULL, unlike the summed row below.
    todayRow.insert(QStringLiteral("BY_SSBS"), 0.4);
    todayRow.insert(QStringLiteral("BY_SSTS"), 0.2);
    todayRow.insert(QStringLiteral("BF_HN"), 0.25);
    todayRow.insert(QStringLiteral("BF_BG"), 0.1);
    checks.insert(checkValues(checkColumns, cases[6], todayRow));

    // Registration for cases[7], dated the day before today's work date and stamped 10:15 on that
    // day.
    QMap<QString, QVariant> earlierRow = {
        {"CHECK_DATE", dateText(earlierDay)},
        {"IPT_CODE", "02"},
        {"CHECKER", demo::kEarlierChecker},
        {"INS_DATE", stampText(QDateTime(earlierDay, QTime(10, 15)))},
        {"INS_SCODE", demo::kEarlierChecker},
        {"G_BS", 1},
        {"G_HN", 2},
    };
    // Fills the other count columns with 0 and leaves G_BS and G_HN as set.
    for (qsizetype k = 0; k < kCountColumns.size(); ++k) {
        if (!earlierRow.contains(kCountColumns[k]))
            earlierRow.insert(kCountColumns[k], 0);
    }
    checks.insert(checkValues(checkColumns, cases[7], earlierRow));

    // Registered today by another inspector and not finished: only that inspector may open it.
    QMap<QString, QVariant> otherRow = {
        {"CHECK_DATE", today},
        {"IPT_CODE", "02"},
        {"CHECKER", demo::kOtherChecker},
        {"INS_DATE", stampText(options.now)},
        {"INS_SCODE", demo::kOtherChecker},
        {"G_BS", 1},
    };
    // cases[13] keeps CHK_STATUS 'N' in MK_DAYMAKE. Only G_BS is given, so the other counts and
    // all weights are NULL.
    checks.insert(checkValues(checkColumns, cases[13], otherRow));

    // As another program leaves a row: counts NULL, and weights of the kinds read as sums spread
    // over several columns, some NULL (kind 2 shows 1.75, kind 3 0.50, kind 4 0.30).
    QMap<QString, QVariant> summedRow = {
        {"CHECK_DATE", today},
        {"IPT_CODE", "01"},
        {"CHECKER", demo::kTodayChecker},
        {"INS_DATE", stampText(options.now)},
        {"INS_SCODE", demo::kTodayChecker},
        {"BY_SSTS", 1.5},
        {"BY_OTHER", 0.25},
        {"BY_IP", 0.5},
        {"BF_HN", 0.3},
    };
    // cases[14] gets no count columns at all, so every count is NULL; its MK_DAYMAKE CHK_STATUS is
    // 'N'.
    checks.insert(checkValues(checkColumns, cases[14], summedRow));

    // CHECKER differs from kTodayChecker only by two trailing blanks, while INS_SCODE stays
    // unpadded.
    QMap<QString, QVariant> paddedRow = {
        {"CHECK_DATE", today},
        {"IPT_CODE", "01"},
        {"CHECKER", QString::fromLatin1(demo::kTodayChecker) + "  "},
        {"INS_DATE", stampText(options.now)},
        {"INS_SCODE", demo::kTodayChecker},
        {"G_MG", 2},
    };
    // cases[15], kPaddedCheckerRoll, which has CHK_STATUS 'Y' in MK_DAYMAKE.
    checks.insert(checkValues(checkColumns, cases[15], paddedRow));

    // Both inserters are checked only here, after every roll and registration is queued.
    if (!finish(rolls, checks, error))
        return false;

    summary.workDate = today;
    // 23 case rolls plus 20 fillers give 43. The count of five registrations is fixed text
    // matching the five inserts above.
    summary.counts << QStringLiteral("MK_DAYMAKE: %1 rolls of 2026/12/09 and 2026/12/10, MK_CHECK: 5 registrations")
                          .arg(cases.size() + std::size(kFillerNumbers));
    // Only rolls worth opening are listed. Partners such as kMergeableRollB appear only in another
    // entry's text, and kSecondNormalRoll is not listed at all.
    summary.cases = {
        {demo::kNormalRoll, QStringLiteral("normal roll, not yet inspected")},
        {demo::kShippedRoll, QStringLiteral("shipped (CHULHA_STATUS 'Y'): refused")},
        {demo::kMergeBaseRoll, QStringLiteral("base of a merge: ADD_KG 8, NOTE %1").arg(demo::kMergedRoll)},
        {demo::kMergedRoll, QStringLiteral("merged into %1 (CHK_STATUS 'M'): refused").arg(demo::kMergeBaseRoll)},
        {demo::kNoOrderRoll, QStringLiteral("no order row: descriptions empty")},
        {demo::kRegisteredTodayRoll,
         QStringLiteral("registered and finished today (%1) by %2: he or she updates it, anyone else gets 등록불가")
             .arg(today, demo::kTodayChecker)},
        {demo::kRegisteredEarlierRoll,
         QStringLiteral("registered on %1 by %2 (CHK_STATUS 'Y'): 등록불가 today for everyone")
             .arg(dateText(earlierDay), demo::kEarlierChecker)},
        {demo::kMergeableRollA,
         QStringLiteral("mergeable with %1 (same yarn and fabric codes)").arg(demo::kMergeableRollB)},
        {demo::kMismatchRollA, QStringLiteral("not mergeable with %1 (TFS_CODE differs)").arg(demo::kMismatchRollB)},
        {demo::kNoWeightRoll, QStringLiteral("WEIGHT and BAD_KG NULL; as a merged roll its net weight is refused")},
        {demo::kRegisteredTodayOtherRoll,
         QStringLiteral("registered today by %1, not finished: 수정불가 for anyone else").arg(demo::kOtherChecker)},
        {demo::kSummedWeightsRoll,
         QStringLiteral("registered today by %1 by another program: weights read as sums (1.75, 0.50, 0.30), "
                        "counts NULL")
             .arg(demo::kTodayChecker)},
        {demo::kPaddedCheckerRoll,
         QStringLiteral("finished today by %1, CHECKER padded with blanks: still his or hers to update")
             .arg(demo::kTodayChecker)},
        {demo::kSmallAddKgBaseRoll,
         QStringLiteral("ADD_KG 0.3 with NOTE %1: counts as merged, partner shown").arg(demo::kSmallMergedRoll)},
        {demo::kSmallAddKgRoll, QStringLiteral("ADD_KG 0.3 without NOTE: counts as not merged")},
        {demo::kTotalsRollA, QStringLiteral("12.3 kg, with %1 (4.1 kg) merge totals 16.4").arg(demo::kTotalsRollB)},
        {demo::kMismatchedBaseRoll,
         QStringLiteral("joined with %1 although the codes differ: cancel refused").arg(demo::kMismatchedMergedRoll)},
    };
    // Generated rolls come last, so their count line follows the fixed ones; a failure there is
    // returned after the summary has already been filled.
    return insertGeneratedRolls(db, options.generatedRolls, summary, error);
}
