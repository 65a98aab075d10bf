/*
 * Runs the station's lookup, list and registration statements, written in SQL Server form with CR
 * LF line breaks, against a freshly generated demo database reached through the sqlite backend.
 * Each test checks returned rows cell by cell. init builds a new database in a temporary directory
 * for every test function and pins the connection's clock, so each test starts from the same data
 * and timestamps. Most expectations compare against firstRow, which flattens a result's first row
 * into one pipe-joined string.
 */
#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "demo/demo_database.h"
#include "lookup/roll_lookup_query.h"
#include "registration/registration_statements.h"
#include "signin/signin_statements.h"

#include <QTemporaryDir>
#include <QTest>

// The station's statements, written as the station writes them (SQL Server dialect, lines joined
// by CR LF), run unchanged against the embedded demo database.
class StationStatementsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rollLookup_data();
    void rollLookup();
    void mergeLookup_data();
    void mergeLookup();
    void workerAndMachineLists();
    void countRegistration();
    void weightRegistrationKeepsCounts();
    void mergeAndCancel();

private:
    QString firstRow(const QString &sql, int columns);

    // Owns the directory holding demo.db; cleanup resets it last, so the file goes only after the
    // connection is gone.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<DbConnector> connector_;
    // Shared by every test function and pointed at the new connection in each init.
    DbQuery query_;
};

namespace {

// Registration day for demoKey, the same day as the clocks set in init.
const QString kToday = QStringLiteral("2026/12/12");

// Joins with CR LF, the separator the station puts between statement lines, so the statements
// reach the database as the station sends them.
QString lines(const QStringList &parts)
{
    return parts.join(QStringLiteral("\r\n"));
}

// Built locally in SQL Server form, ISNULL included. It selects 16 columns, and the last three are
// CHK_STATUS, ADD_KG and NOTE, so section('|', 13) of its row holds exactly those. The roll is
// pasted between quotes as given.
QString mergeRollQuery(const QString &roll)
{
    return lines({"SELECT F.SNAME, C.STYLE_NO, D.WS_NAME, E.GUBUN_NAME, A.LOT_NO",
                  ", A.WEIGHT, A.BAD_KG",
                  ", (A.WEIGHT - A.BAD_KG) AS REAL_KG",
                  ", D.YARN_GUBUN, D.TG_CODE, D.TF_CODE, D.TFS_CODE, A.CHULHA_STATUS",
                  ", A.CHK_STATUS, A.ADD_KG",
                  ", ISNULL(A.NOTE, '') AS NOTE",
                  "FROM MK_DAYMAKE A",
                  "LEFT OUTER JOIN MK_DAY_ORDER B",
                  "ON A.JOB_DATE = B.ORDER_DATE AND A.MACH_CODE = B.MACH_CODE",
                  "AND A.ORD_SERL = B.ORD_SERL AND A.DAY_GUBUN = B.DAY_GUBUN",
                  "LEFT OUTER JOIN MK_JSTYLE C",
                  "ON B.COM_CODE = C.COM_CODE AND B.PO_NO = C.PO_NO",
                  "LEFT OUTER JOIN MK_WORKSHEET D",
                  "ON B.COM_CODE = D.COM_CODE AND B.PO_NO = D.PO_NO",
                  "AND B.WS_SERL = D.WS_SERL",
                  "LEFT OUTER JOIN MK_WS_PATTERN E",
                  "ON B.COM_CODE = E.COM_CODE AND B.PO_NO = E.PO_NO",
                  "AND B.WS_SERL = E.WS_SERL AND B.NAME_NO = E.NAME_NO",
                  "LEFT OUTER JOIN TSL15 F",
                  "ON B.COM_CODE = F.CODE",
                  "WHERE A.ROLL_NUM = '" + roll + "' "});
}

} // namespace

// Returns "<failed>" when the statement does not open and "<no row>" when it yields nothing.
// Otherwise it joins the first columns cells with '|', so an empty cell shows as nothing between
// two pipes.
QString StationStatementsTest::firstRow(const QString &sql, int columns)
{
    if (!query_.OpenQuery(sql))
        return QStringLiteral("<failed>");
    if (query_.IsEof())
        return QStringLiteral("<no row>");
    QStringList cells;
    for (int i = 0; i < columns; ++i)
        cells << query_.ColumnText(i);
    query_.CloseQuery();
    return cells.join('|');
}

// The demo data is generated with its clock at 10:00. The connection's fixed clock reads 10:30,
// the time countRegistration expects back in INS_DATE and UP_DATE.
void StationStatementsTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    DemoOptions options;
    options.now = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
    QVERIFY(createDemoDatabase(dir_->filePath(QStringLiteral("demo.db")), options));
    connector_ = std::make_unique<DbConnector>(dir_->path());
    connector_->Server = QStringLiteral("sqlite");
    connector_->Database = QStringLiteral("demo.db");
    QVERIFY(connector_->Connect());
    connector_->Connection()->setFixedClock(QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
    query_.SetConnection(connector_->Connection());
}

void StationStatementsTest::cleanup()
{
    // The query is detached before the connector that supplied its connection is destroyed, and
    // the directory goes last.
    query_.SetConnection(nullptr);
    connector_.reset();
    dir_.reset();
}

void StationStatementsTest::rollLookup_data()
{
    QTest::addColumn<QString>("roll");
    QTest::addColumn<QString>("expected");
    QTest::newRow("normal")
        << demo::kNormalRoll
        << "(주)한빛섬유|HB-TEE-2601|CVC 30수 싱글저지|블랙 / Den|L2612-001-01|2026/12/10|101호기|23.45|24|N|N|"
           "0.35|M101|001|1|0";
    // Without an order, the four joined description cells and the weight-derived cell come back
    // empty.
    QTest::newRow("no order: descriptions empty")
        << demo::kNoOrderRoll << "||||L2612-009-01|2026/12/10|104호기|19.95||N|N|0.15|M104|009|1|0";
    // 2 + 1 + (1 + 1) + 1: G_SP and G_SB counted together.
    QTest::newRow("registered today: count total")
        << demo::kRegisteredTodayRoll
        << "Công ty May Hà Nội|HN-LEGGING-3|레이온 스판 40수|멜란지 / Xám tiêu|"
           "L2612-003-01|2026/12/10|201호기|24.60|32|N|Y|0.60|M201|001|1|6";
    // G_SB is NULL there, so the G_SP pair counts 0.
    QTest::newRow("registered earlier: NULL pair")
        << demo::kRegisteredEarlierRoll
        << "Công ty May Hà Nội|HN-LEGGING-3|레이온 스판 40수|멜란지 / Xám tiêu|"
           "L2612-003-01|2026/12/10|201호기|25.10|32|N|Y|0.50|M201|001|1|3";
    // A roll absent from the demo data yields no row at all.
    QTest::newRow("unknown roll") << "R000000X00000"
                                  << "<no row>";
}

void StationStatementsTest::rollLookup()
{
    QFETCH(QString, roll);
    QFETCH(QString, expected);
    QCOMPARE(firstRow(RollLookupQuery(roll), 16), expected);
}

void StationStatementsTest::mergeLookup_data()
{
    QTest::addColumn<QString>("roll");
    QTest::addColumn<QString>("expected");
    // REAL_KG is WEIGHT minus BAD_KG: 23.45 - 0.35 = 23.10, expected with two decimals.
    // ISNULL(A.NOTE, '') leaves the last cell empty.
    QTest::newRow("normal, net weight as a decimal") << demo::kNormalRoll
                                                     << "(주)한빛섬유|HB-TEE-2601|CVC 30수 싱글저지|블랙 / "
                                                        "Den|L2612-001-01|23.45|0.35|23.10|CVC|SJ|30S|170|N|N|0.00|";
    // The merged roll has CHK_STATUS M, and its NOTE holds the base roll number after the final
    // pipe.
    QTest::newRow("merged roll") << demo::kMergedRoll
                                 << QStringLiteral("Saigon Knit Co., Ltd|SK-POLO-88|TC 20수 피케|네이비 / Xanh dam|"
                                                   "L2612-002-01|8.30|0.30|8.00|TC|PK|20S|220|N|M|0.00|")
                                        + demo::kMergeBaseRoll;
    // With no weights, WEIGHT, BAD_KG and the computed net all come back empty rather than 0.
    QTest::newRow("no weights")
        << demo::kNoWeightRoll
        << "(주)한빛섬유|HB-TEE-2601|CVC 30수 싱글저지|화이트 / Trắng|L2612-001-03||||CVC|SJ|30S|170|N|N|0.00|";
}

void StationStatementsTest::mergeLookup()
{
    QFETCH(QString, roll);
    QFETCH(QString, expected);
    QCOMPARE(firstRow(mergeRollQuery(roll), 16), expected);
}

void StationStatementsTest::workerAndMachineLists()
{
    // The builders are compared as text first, so a change to their SQL fails here even when the
    // returned rows would still match.
    QCOMPARE(workerListSql("2051"),
             lines({"SELECT TEAM_CODE, EMP_CODE, EMP_KNAME", "FROM TCFUSER A",
                    "WHERE USE_OX = '0' AND TEAM_CODE = '2051' ", "ORDER BY TEAM_CODE, EMP_KNAME"}));
    QVERIFY(query_.OpenQuery(workerListSql("2051")));
    QCOMPARE(query_.RecordCount(), demo::kActiveInspectors2051);
    QString previous;
    for (; !query_.IsEof(); query_.MoveNext()) {
        // Checks the EMP_KNAME order asked for by ORDER BY, comparing each name with the previous
        // one.
        QVERIFY(previous <= query_.ColumnText(2));
        previous = query_.ColumnText(2);
    }

    // An argument of " 1" is expected to produce FT_CODE '01'.
    QCOMPARE(machineListSql(" 1"), lines({"SELECT MACH_CODE, MACH_NAME AS MACH_NAME", "FROM MK_MACHINE",
                                          "WHERE USE_YN = 'Y'", "AND FT_CODE = '01' ", "ORDER BY MACH_NAME"}));
    QVERIFY(query_.OpenQuery(machineListSql("1")));
    QStringList names;
    for (; !query_.IsEof(); query_.MoveNext())
        names << query_.ColumnText(1);
    QCOMPARE(names, QStringList({"101호기", "102호기", "103호기", "104호기", "105호기"}));
}

namespace {

// Positional fill of a RegistrationKey; the last value, 20510003, is what the count rows later
// return in their final column.
RegistrationKey demoKey(const QString &roll, const QString &lot)
{
    return {roll, "2026/12/10", kToday, lot, "M101", "001", "1", "01", "20510003"};
}

// Every kind starts at "0" and only the listed indexes change, so {{0, "5"}} gives "5" at index 0
// and "0" everywhere else.
KindValues kindValues(std::initializer_list<std::pair<int, const char *>> given)
{
    KindValues values;
    values.fill(QStringLiteral("0"));
    for (const auto &[kind, value] : given)
        values[kind] = QString::fromLatin1(value);
    return values;
}

} // namespace

void StationStatementsTest::countRegistration()
{
    const RegistrationKey key = demoKey(demo::kNormalRoll, "L2612-001-01");
    QVERIFY(query_.OpenQuery(RegistrationCheckQuery(key)));
    QCOMPARE(query_.ColumnText(0), QString()); // read without testing for a row
    query_.CloseQuery();

    QVERIFY(query_.BeginTransaction());
    // Kinds 0, 2, 6 and 12 get 3, 1, 2 and 4. CountLoadQuery returns the thirteen kinds in order
    // and then the inspector, so these values land in cells 0, 2, 6 and 12.
    QVERIFY(query_.ExecuteStatement(CountInsertStatement(key, kindValues({{0, "3"}, {2, "1"}, {6, "2"}, {12, "4"}}))));
    QVERIFY(query_.ExecuteStatement(CountStatusStatement(key.rollNumber)));
    QVERIFY(query_.CommitTransaction());

    QCOMPARE(firstRow(RegistrationCheckQuery(key), 1), QStringLiteral("20510003"));
    QCOMPARE(firstRow(CountLoadQuery(key), 14), QStringLiteral("3|0|1|0|0|0|2|0|0|0|0|0|4|20510003"));
    // Cell 10 of the roll lookup reads N for an unregistered roll and Y once counts are saved.
    QCOMPARE(firstRow(RollLookupQuery(key.rollNumber), 16).section('|', 10, 10), QStringLiteral("Y"));

    // An update rewrites every kind, not just the one given: kinds 2, 6 and 12 fall back to 0.
    QVERIFY(query_.ExecuteStatement(CountUpdateStatement(key, kindValues({{0, "5"}}))));
    QCOMPARE(firstRow(CountLoadQuery(key), 14), QStringLiteral("5|0|0|0|0|0|0|0|0|0|0|0|0|20510003"));
    // Both timestamps equal the fixed connection clock set in init, not the demo data's clock.
    QCOMPARE(firstRow("SELECT INS_DATE, UP_DATE, UP_SCODE FROM MK_CHECK WHERE ROLL_NUM = '" + key.rollNumber + "'", 3),
             QStringLiteral("2026-12-12 10:30:00|2026-12-12 10:30:00|20510003"));
}

void StationStatementsTest::weightRegistrationKeepsCounts()
{
    RegistrationKey key = demoKey(demo::kRegisteredTodayRoll, "L2612-003-01");
    // Set to the checker who registered this roll today; the reloaded weight row ends with this
    // code.
    key.inspector = demo::kTodayChecker;
    QVERIFY(query_.OpenQuery(WeightLoadQuery(key)));
    QCOMPARE(query_.RecordCount(), 1);
    QCOMPARE(query_.ColumnText(4), QStringLiteral("0.35")); // BF_HN 0.25 + BF_BG 0.1, without binary noise
    QCOMPARE(query_.ColumnText(weightOthersColumn(4)), QStringLiteral("0.10"));
    query_.CloseQuery();

    QVERIFY(query_.BeginTransaction());
    // Only kind 1 is given. The reload shows 1.50 there, and cell 4 drops from 0.35 to 0.10, the
    // value weightOthersColumn(4) held before.
    QVERIFY(query_.ExecuteStatement(WeightUpdateStatement(key, kindValues({{1, "1.5"}}))));
    QVERIFY(query_.OpenQuery(WeightStatusStatement(key.rollNumber)));
    QVERIFY(query_.CommitTransaction());
    query_.CloseQuery();

    QCOMPARE(firstRow(WeightLoadQuery(key), 14),
             QStringLiteral("0.00|1.50|0.00|0.00|0.10|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|") + demo::kTodayChecker);
    // Cell 15, the count total, stays 6 as in rollLookup's registered-today row, so the weight
    // write leaves counts alone.
    QCOMPARE(firstRow(RollLookupQuery(key.rollNumber), 16).section('|', 15), QStringLiteral("6"));
}

// Writes a merge by hand: the base roll takes ADD_KG and a NOTE naming the merged roll, and the
// merged roll is marked M and points back at the base. The cancel zeroes ADD_KG, nulls both notes
// and restores Y only where the status is still M.
void StationStatementsTest::mergeAndCancel()
{
    const QString base = demo::kMergeableRollA;
    const QString merged = demo::kMergeableRollB;
    query_.BeginTransaction();
    QVERIFY(query_.ExecuteStatement(lines(
        {"UPDATE MK_DAYMAKE SET", "ADD_KG = '17.5'", ", NOTE = '" + merged + "'", "WHERE ROLL_NUM = '" + base + "'"})));
    QVERIFY(query_.ExecuteStatement(lines({"UPDATE MK_DAYMAKE SET", "CHK_STATUS = 'M'", ", NOTE = '" + base + "'",
                                           "WHERE  ROLL_NUM = '" + merged + "'"})));
    query_.CommitTransaction();
    // The ADD_KG of '17.5' reads back as 17.50 through the lookup.
    QCOMPARE(firstRow(mergeRollQuery(base), 16).section('|', 13), "N|17.50|" + merged);
    QCOMPARE(firstRow(mergeRollQuery(merged), 16).section('|', 13), "M|0.00|" + base);

    query_.BeginTransaction();
    QVERIFY(query_.ExecuteStatement(
        lines({"UPDATE MK_DAYMAKE SET", "ADD_KG = '0'", ", NOTE = NULL", "WHERE ROLL_NUM = '" + base + "' "})));
    QVERIFY(query_.ExecuteStatement(lines({"UPDATE MK_DAYMAKE SET", "CHK_STATUS = 'Y'", ", NOTE = NULL",
                                           "WHERE ROLL_NUM = '" + merged + "' ", "AND CHK_STATUS = 'M'"})));
    query_.CommitTransaction();
    // A NULL NOTE turns into an empty last cell through ISNULL(A.NOTE, '').
    QCOMPARE(firstRow(mergeRollQuery(base), 16).section('|', 13), QStringLiteral("N|0.00|"));
    QCOMPARE(firstRow(mergeRollQuery(merged), 16).section('|', 13), QStringLiteral("Y|0.00|"));
}

QTEST_GUILESS_MAIN(StationStatementsTest)
#include "db_station_statements_test.moc"
