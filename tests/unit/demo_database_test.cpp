/*
 * Checks a demo station database built by createDemoDatabase. The build is fixed at a moment in
 * the small hours, so that date-dependent rows have to follow the work date. initTestCase builds
 * demo.db once and keeps one connection open through query_. Every later check, except
 * generatedRolls, reads through scalar(), which turns one SQL answer into text for QCOMPARE.
 * summary_ is filled during that build and is later compared with what the station-demo-db tool
 * prints. refusesAnExistingFile must run after initTestCase, because it needs demo.db to exist
 * already.
 */
#include "db/db_connector.h"
#include "db/db_query.h"
#include "demo/demo_database.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The demo database must hold every case a station meets, whatever day it is made.
class DemoDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void workDate_data();
    void workDate();
    void holdsEveryCase_data();
    void holdsEveryCase();
    void staffAndMachines();
    void generatedRolls();
    void refusesAnExistingFile();
    void toolPrintsTheCases();

private:
    // Returns the first column of the first row as text. A failed query gives a marker holding the
    // SQL, and an empty result gives "<no row>", so a broken row shows up in the QCOMPARE message
    // instead of stopping the test. The query is closed each time so the next call can reopen it.
    QString scalar(const QString &sql);

    // Holds demo.db, bulk.db and tool.db for the life of the test object, and removes them with
    // it.
    QTemporaryDir dir_;
    std::unique_ptr<DbConnector> connector_;
    DbQuery query_;
    // Filled by the build in initTestCase; toolPrintsTheCases reads its case roll numbers.
    DemoSummary summary_;
};

namespace {

// Yarn and fabric codes of a roll, through its order and worksheet.
QString codesOf(const char *roll)
{
    // The joins follow roll to day order on date, machine, serial and shift, then to its worksheet
    // on company, order number and worksheet serial. The result is one text such as
    // yarn/group/fabric/sub-code. Two of these subqueries can then be compared as scalars in a
    // single SELECT.
    return QStringLiteral(
               "SELECT D.YARN_GUBUN || '/' || D.TG_CODE || '/' || D.TF_CODE || '/' || D.TFS_CODE FROM MK_DAYMAKE A "
               "JOIN MK_DAY_ORDER B ON A.JOB_DATE = B.ORDER_DATE AND A.MACH_CODE = B.MACH_CODE "
               "AND A.ORD_SERL = B.ORD_SERL AND A.DAY_GUBUN = B.DAY_GUBUN "
               "JOIN MK_WORKSHEET D ON B.COM_CODE = D.COM_CODE AND B.PO_NO = D.PO_NO AND B.WS_SERL = D.WS_SERL "
               "WHERE A.ROLL_NUM = '%1'")
        .arg(QLatin1StringView(roll));
}

// The join matches codesOf, without the worksheet. Appending a roll condition gives 1 for a roll
// that has its day order and 0 for one that has none.
QString orderRowsOf(const QString &rollCondition)
{
    return QStringLiteral("SELECT COUNT(*) FROM MK_DAYMAKE A JOIN MK_DAY_ORDER B ON A.JOB_DATE = B.ORDER_DATE "
                          "AND A.MACH_CODE = B.MACH_CODE AND A.ORD_SERL = B.ORD_SERL AND A.DAY_GUBUN = B.DAY_GUBUN "
                          "WHERE ")
           + rollCondition;
}

} // namespace

QString DemoDatabaseTest::scalar(const QString &sql)
{
    if (!query_.OpenQuery(sql))
        return QStringLiteral("<failed: %1>").arg(sql);
    const QString text = query_.IsEof() ? QStringLiteral("<no row>") : query_.ColumnText(0);
    query_.CloseQuery();
    return text;
}

void DemoDatabaseTest::initTestCase()
{
    // Later rows expect today's check rows to carry the work date of this moment, not its calendar
    // date. A time before six, on the first day of a year, shows that the build uses the work date
    // across the year boundary.
    DemoOptions options;
    options.now = QDateTime(QDate(2027, 1, 1), QTime(2, 30));  // night shift of New Year's Eve
    QString error;
    QVERIFY2(createDemoDatabase(dir_.filePath(QStringLiteral("demo.db")), options, &summary_, &error),
             qPrintable(error));
    connector_ = std::make_unique<DbConnector>(dir_.path());
    connector_->Server = QStringLiteral("sqlite");
    connector_->Database = QStringLiteral("demo.db");
    QVERIFY(connector_->Connect());
    // Every test that calls scalar() uses this one connection.
    query_.SetConnection(connector_->Connection());
}

void DemoDatabaseTest::cleanupTestCase()
{
    // The query lets go of the connection before the connector that owns it is destroyed.
    query_.SetConnection(nullptr);
    connector_.reset();
}

// The rows pin the six o'clock boundary. 05:59:59 still belongs to the previous day, while 06:00
// and 23:59 belong to the same day. The first day of a year at 03:00 gives the last day of the
// previous year.
void DemoDatabaseTest::workDate_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");
    QTest::newRow("midnight belongs to the day before") << QDateTime(QDate(2026, 12, 11), QTime(0, 0)) << "2026/12/10";
    QTest::newRow("last minute of the night") << QDateTime(QDate(2026, 12, 11), QTime(5, 59, 59)) << "2026/12/10";
    QTest::newRow("day shift starts at six") << QDateTime(QDate(2026, 12, 11), QTime(6, 0)) << "2026/12/11";
    QTest::newRow("late evening") << QDateTime(QDate(2026, 12, 11), QTime(23, 59)) << "2026/12/11";
    QTest::newRow("across the year") << QDateTime(QDate(2027, 1, 1), QTime(3, 0)) << "2026/12/31";
}

void DemoDatabaseTest::workDate()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    QCOMPARE(workDateOf(moment), expected);
}

// Each row is a SQL statement and the expected text of its first column, compared by
// holdsEveryCase.
void DemoDatabaseTest::holdsEveryCase_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    // Gives shipping status/check status/added kg/note, with NULL shown as empty. For example,
    // "N/N/8/<partner roll>" means not shipped, not checked, 8 kg added, and a note naming the
    // partner.
    const QString day =
        QStringLiteral("SELECT IFNULL(CHULHA_STATUS, '') || '/' || IFNULL(CHK_STATUS, '') || '/' || "
                       "IFNULL(ADD_KG, '') || '/' || IFNULL(NOTE, '') FROM MK_DAYMAKE WHERE ROLL_NUM = '%1'");
    QTest::newRow("every roll number has 13 characters")
        << "SELECT COUNT(*) FROM MK_DAYMAKE WHERE LENGTH(ROLL_NUM) <> 13"
        << "0";
    QTest::newRow("normal roll") << day.arg(demo::kNormalRoll) << "N/N/0/";
    QTest::newRow("normal roll has its order")
        << orderRowsOf(QStringLiteral("A.ROLL_NUM = '%1'").arg(demo::kNormalRoll)) << "1";
    QTest::newRow("shipped roll") << day.arg(demo::kShippedRoll) << "Y/Y/0/";
    // SQLite gives 1 for a true comparison. The base's ADD_KG must equal the partner's WEIGHT
    // minus BAD_KG, which is 8 according to the next row.
    QTest::newRow("merge base carries the partner's net weight")
        << QStringLiteral("SELECT A.ADD_KG = B.WEIGHT - B.BAD_KG FROM MK_DAYMAKE A, MK_DAYMAKE B "
                          "WHERE A.ROLL_NUM = '%1' AND B.ROLL_NUM = '%2'")
               .arg(demo::kMergeBaseRoll, demo::kMergedRoll)
        << "1";
    QTest::newRow("merge base") << day.arg(demo::kMergeBaseRoll) << QStringLiteral("N/N/8/") + demo::kMergedRoll;
    // The merged roll is marked M, and its note points back to its base, mirroring the base's
    // note.
    QTest::newRow("merged roll") << day.arg(demo::kMergedRoll) << QStringLiteral("N/M/0/") + demo::kMergeBaseRoll;
    QTest::newRow("roll without an order")
        << orderRowsOf(QStringLiteral("A.ROLL_NUM = '%1'").arg(demo::kNoOrderRoll)) << "0";
    QTest::newRow("roll without an order exists") << day.arg(demo::kNoOrderRoll) << "N/N/0/";
    QTest::newRow("registered today: status") << day.arg(demo::kRegisteredTodayRoll) << "N/Y/0/";
    QTest::newRow("registered today: row of the work date")
        << QStringLiteral("SELECT CHECK_DATE || ' ' || CHECKER FROM MK_CHECK WHERE ROLL_NUM = '%1'")
               .arg(demo::kRegisteredTodayRoll)
        << QStringLiteral("2026/12/31 ") + demo::kTodayChecker;
    QTest::newRow("registered earlier: status") << day.arg(demo::kRegisteredEarlierRoll) << "N/Y/0/";
    // The check row lies in an earlier day of the demo range and is signed by someone other than
    // today's checker.
    QTest::newRow("registered earlier: row of an earlier day")
        << QStringLiteral("SELECT CHECK_DATE < '2026/12/31' AND CHECK_DATE >= '2026/12/10' AND CHECKER <> '%2' "
                          "FROM MK_CHECK WHERE ROLL_NUM = '%1'")
               .arg(demo::kRegisteredEarlierRoll, demo::kTodayChecker)
        << "1";
    // A check row of the work date by another checker leaves CHK_STATUS at N.
    QTest::newRow("registered today by another: not finished") << day.arg(demo::kRegisteredTodayOtherRoll) << "N/N/0/";
    QTest::newRow("registered today by another: row of the work date")
        << QStringLiteral("SELECT CHECK_DATE || ' ' || CHECKER FROM MK_CHECK WHERE ROLL_NUM = '%1'")
               .arg(demo::kRegisteredTodayOtherRoll)
        << QStringLiteral("2026/12/31 ") + demo::kOtherChecker;
    // Expected "1.75 0.5 1 0.3 1 1 …" traces as follows. BY_SSTS plus BY_OTHER sum to 1.75, BY_IP
    // is 0.5, BF_YKD is NULL (1), BF_HN is 0.3, and BF_BG and G_BS are both NULL (1 each).
    QTest::newRow("summed weights: parts in several columns, counts NULL")
        << QStringLiteral("SELECT (BY_SSTS + BY_OTHER) || ' ' || BY_IP || ' ' || (BF_YKD IS NULL) || ' ' || BF_HN "
                          "|| ' ' || (BF_BG IS NULL) || ' ' || (G_BS IS NULL) || ' ' || CHECK_DATE "
                          "FROM MK_CHECK WHERE ROLL_NUM = '%1'")
               .arg(demo::kSummedWeightsRoll)
        << "1.75 0.5 1 0.3 1 1 2026/12/31";
    // The brackets make the checker's two trailing blanks visible. Despite the padding, the roll
    // counts as finished today (Y).
    QTest::newRow("padded checker: finished today")
        << QStringLiteral("SELECT D.CHK_STATUS || ' [' || C.CHECKER || '] ' || C.CHECK_DATE FROM MK_CHECK C "
                          "JOIN MK_DAYMAKE D ON D.ROLL_NUM = C.ROLL_NUM WHERE C.ROLL_NUM = '%1'")
               .arg(demo::kPaddedCheckerRoll)
        << QStringLiteral("Y [%1  ] 2026/12/31").arg(demo::kTodayChecker);
    // Both subqueries give the same code text, so the equality is 1.
    QTest::newRow("mergeable pair: same codes")
        << QStringLiteral("SELECT (%1) = (%2)").arg(codesOf(demo::kMergeableRollA), codesOf(demo::kMergeableRollB))
        << "1";
    QTest::newRow("mergeable pair: not merged") << day.arg(demo::kMergeableRollB) << "N/N/0/";
    QTest::newRow("mismatched pair: codes differ")
        << QStringLiteral("SELECT (%1) <> (%2)").arg(codesOf(demo::kMismatchRollA), codesOf(demo::kMismatchRollB))
        << "1";
    // The added weight is 0.3, below half a kilogram, and the note names the merged remnant.
    QTest::newRow("added weight below a half with a partner")
        << day.arg(demo::kSmallAddKgBaseRoll) << QStringLiteral("N/N/0.3/") + demo::kSmallMergedRoll;
    QTest::newRow("its merged remnant") << day.arg(demo::kSmallMergedRoll)
                                        << QStringLiteral("N/M/0/") + demo::kSmallAddKgBaseRoll;
    QTest::newRow("added weight below a half alone") << day.arg(demo::kSmallAddKgRoll) << "N/N/0.3/";
    QTest::newRow("added weight below a half alone: mergeable codes")
        << QStringLiteral("SELECT (%1) = (%2)").arg(codesOf(demo::kSmallAddKgRoll), codesOf(demo::kMergeableRollB))
        << "1";
    QTest::newRow("totals pair: same codes")
        << QStringLiteral("SELECT (%1) = (%2)").arg(codesOf(demo::kTotalsRollA), codesOf(demo::kTotalsRollB)) << "1";
    // The weights are concatenated as text, giving "12.3+4.1", so both values are checked exactly
    // in one row.
    QTest::newRow("totals pair: weights")
        << QStringLiteral("SELECT A.WEIGHT || '+' || B.WEIGHT FROM MK_DAYMAKE A, MK_DAYMAKE B "
                          "WHERE A.ROLL_NUM = '%1' AND B.ROLL_NUM = '%2'")
               .arg(demo::kTotalsRollA, demo::kTotalsRollB)
        << "12.3+4.1";
    QTest::newRow("joined pair whose codes differ")
        << QStringLiteral("SELECT (%1) <> (%2)")
               .arg(codesOf(demo::kMismatchedBaseRoll), codesOf(demo::kMismatchedMergedRoll))
        << "1";
    QTest::newRow("joined pair whose codes differ: merged roll")
        << day.arg(demo::kMismatchedMergedRoll) << QStringLiteral("N/M/0/") + demo::kMismatchedBaseRoll;
    // Both WEIGHT and BAD_KG are NULL on this roll.
    QTest::newRow("roll without weights")
        << QStringLiteral("SELECT COUNT(*) FROM MK_DAYMAKE WHERE ROLL_NUM = '%1' AND WEIGHT IS NULL AND BAD_KG IS NULL")
               .arg(demo::kNoWeightRoll)
        << "1";
}

void DemoDatabaseTest::holdsEveryCase()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(scalar(sql), expected);
}

// Checks several things about staff and machines. USE_OX '0' counts a user as active. Teams 2051
// and 2053 must match the demo constants exactly, and 2055 and 2057 need at least one active user
// each. At least two of the four teams must also have an inactive user.
void DemoDatabaseTest::staffAndMachines()
{
    const QString active = QStringLiteral("SELECT COUNT(*) FROM TCFUSER WHERE USE_OX = '0' AND TEAM_CODE = '%1'");
    QCOMPARE(scalar(active.arg("2051")), QString::number(demo::kActiveInspectors2051));
    QCOMPARE(scalar(active.arg("2053")), QString::number(demo::kActiveInspectors2053));
    QVERIFY(scalar(active.arg("2055")).toInt() > 0);
    QVERIFY(scalar(active.arg("2057")).toInt() > 0);
    QVERIFY(scalar("SELECT COUNT(DISTINCT TEAM_CODE) FROM TCFUSER WHERE USE_OX = '1' "
                   "AND TEAM_CODE IN ('2051', '2053', '2055', '2057')")
                .toInt()
            >= 2);
    // Each EMP_CODE has 8 characters and begins with its team code.
    QCOMPARE(scalar("SELECT COUNT(*) FROM TCFUSER WHERE LENGTH(EMP_CODE) <> 8 OR SUBSTR(EMP_CODE, 1, 4) <> TEAM_CODE"),
             QStringLiteral("0"));
    // No name is repeated within one team.
    QCOMPARE(
        scalar(
            "SELECT COUNT(*) FROM (SELECT EMP_KNAME FROM TCFUSER GROUP BY TEAM_CODE, EMP_KNAME HAVING COUNT(*) > 1)"),
        QStringLiteral("0"));

    // Korean names, Vietnamese names without diacritics, and some with them.
    QVERIFY(query_.OpenQuery("SELECT EMP_KNAME FROM TCFUSER"));
    // A name with any Hangul counts as Korean. Otherwise, any character outside ASCII makes it
    // marked, and the rest are plain Latin. Every class must occur at least once.
    int korean = 0, plainLatin = 0, marked = 0;
    for (; !query_.IsEof(); query_.MoveNext()) {
        const QString name = query_.ColumnText(0);
        if (name.contains(QRegularExpression(QStringLiteral("\\p{Hangul}"))))
            ++korean;
        else if (name.contains(QRegularExpression(QStringLiteral("[^\\x00-\\x7f]"))))
            ++marked;
        else
            ++plainLatin;
    }
    QVERIFY(korean > 0 && plainLatin > 0 && marked > 0);

    // Each of the four room codes must have both machines in use (Y) and machines out of use (N).
    // The room code is the failure message.
    for (const char *room : {"01", "02", "03", "04"}) {
        const QString machines =
            QStringLiteral("SELECT COUNT(*) FROM MK_MACHINE WHERE FT_CODE = '%1' AND USE_YN = '%2'");
        QVERIFY2(scalar(machines.arg(room, "Y")).toInt() > 0, room);
        QVERIFY2(scalar(machines.arg(room, "N")).toInt() > 0, room);
    }
    // At least one pattern name must hold a Hangul syllable.
    QVERIFY(scalar("SELECT COUNT(*) FROM MK_WS_PATTERN WHERE GUBUN_NAME GLOB '*[가-힣]*'").toInt() > 0);
}

// Builds a second file, bulk.db, with 40 generated rolls and opens a connection of its own, so
// demo.db is left as it is. Each generated roll must have a 13-character G number, a check row and
// exactly one day order. The file must also have at least 9 indexes.
void DemoDatabaseTest::generatedRolls()
{
    DemoOptions options;
    options.generatedRolls = 40;
    QVERIFY(createDemoDatabase(dir_.filePath(QStringLiteral("bulk.db")), options));
    DbConnector connector(dir_.path());
    connector.Server = QStringLiteral("sqlite");
    connector.Database = QStringLiteral("bulk.db");
    QVERIFY(connector.Connect());
    DbQuery query;
    query.SetConnection(connector.Connection());
    // A failed query gives -1, which can never equal an expected count.
    auto count = [&query](const QString &sql) { return query.OpenQuery(sql) ? query.ColumnText(0).toInt() : -1; };
    QCOMPARE(count("SELECT COUNT(*) FROM MK_DAYMAKE WHERE ROLL_NUM LIKE 'G%' AND LENGTH(ROLL_NUM) = 13"), 40);
    QCOMPARE(count("SELECT COUNT(DISTINCT ROLL_NUM) FROM MK_CHECK WHERE ROLL_NUM LIKE 'G%'"), 40);
    QCOMPARE(count(orderRowsOf("A.ROLL_NUM LIKE 'G%'")), 40);
    QVERIFY(count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'") >= 9);
}

// demo.db already exists from initTestCase. The build must fail, give an error mentioning
// "exists", and leave the file untouched, still with the 5 check rows it was built with. A null
// summary is accepted here.
void DemoDatabaseTest::refusesAnExistingFile()
{
    QString error;
    QVERIFY(!createDemoDatabase(dir_.filePath(QStringLiteral("demo.db")), DemoOptions(), nullptr, &error));
    QVERIFY(error.contains(QStringLiteral("exists")));
    QCOMPARE(scalar("SELECT COUNT(*) FROM MK_CHECK"), QStringLiteral("5"));
}

void DemoDatabaseTest::toolPrintsTheCases()
{
    // The tool's folder comes from STATION_BIN_DIR. When the tool is missing, the test is skipped
    // rather than failed.
    const QString tool = qEnvironmentVariable("STATION_BIN_DIR") + QStringLiteral("/station-demo-db");
    if (!QFileInfo(tool).isExecutable())
        QSKIP("station-demo-db is not built");
    const QString file = dir_.filePath(QStringLiteral("tool.db"));

    QProcess run;
    // The first run builds tool.db with 3 generated rolls. Its output must name every case roll
    // recorded in summary_, and the third generated roll, padded to 13 characters.
    run.start(tool, {file, QStringLiteral("--rolls"), QStringLiteral("3")});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    const QString printed = QString::fromUtf8(run.readAllStandardOutput());
    for (const DemoCase &c : summary_.cases)
        QVERIFY2(printed.contains(c.rollNumber), qPrintable(c.rollNumber));
    QVERIFY(printed.contains(QStringLiteral("G000000000003")));

    // Running again on the same file must fail and explain why on standard error, because the file
    // now exists.
    run.start(tool, {file});
    QVERIFY(run.waitForFinished(60000));
    QVERIFY(run.exitCode() != 0);
    QVERIFY(!run.readAllStandardError().isEmpty());

    // A --rolls value that is not a number must fail before any file is created.
    run.start(tool, {dir_.filePath(QStringLiteral("other.db")), QStringLiteral("--rolls"), QStringLiteral("many")});
    QVERIFY(run.waitForFinished(60000));
    QVERIFY(run.exitCode() != 0);
    QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("other.db"))));
}

QTEST_GUILESS_MAIN(DemoDatabaseTest)
#include "demo_database_test.moc"
