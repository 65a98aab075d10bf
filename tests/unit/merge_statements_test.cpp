// The merge panel's statements: their text line for line, and what they do to the embedded
// production database, the conditions that keep a merge from overwriting one included.
#include "db/db_connector.h"
#include "db/db_query.h"
#include "db/embedded_schema.h"
#include "merge/merge_roll_query.h"
#include "merge/merge_statements.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each test function and data row starts from these rows. One order, style, worksheet and pattern
// chain gives every lookup something to join to, and each MK_DAYMAKE roll covers one case. TWICE
// exists on two dates, so its ROLL_NUM matches two rows. O'NEIL (WEIGHT 11, BAD_KG 1) tests
// quoting and the net weight. The *2, *3 and LONE rows set up the cancel cases.
const char *const kFixture[] = {
    "INSERT INTO TSL15 (CODE, SNAME) VALUES ('C01', 'HANSOLL')",
    "INSERT INTO MK_DAY_ORDER (ORDER_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, COM_CODE, PO_NO, WS_SERL, NAME_NO)"
    " VALUES ('2026/12/10', 'M01', '1', 'D', 'C01', 'PO1', '1', '1')",
    "INSERT INTO MK_JSTYLE (COM_CODE, PO_NO, STYLE_NO) VALUES ('C01', 'PO1', 'ST-100')",
    "INSERT INTO MK_WORKSHEET (COM_CODE, PO_NO, WS_SERL, WS_NAME, YARN_GUBUN, TG_CODE, TF_CODE, TFS_CODE)"
    " VALUES ('C01', 'PO1', '1', 'JERSEY', 'CVC', 'SJ', '30S', '170')",
    "INSERT INTO MK_WS_PATTERN (COM_CODE, PO_NO, WS_SERL, NAME_NO, GUBUN_NAME) VALUES ('C01', 'PO1', '1', '1', 'NAVY')",
    "INSERT INTO MK_DAYMAKE (ROLL_NUM, JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, LOT_NO, WEIGHT, BAD_KG,"
    " CHULHA_STATUS, CHK_STATUS, ADD_KG, NOTE) VALUES"
    " ('FREE', '2026/12/10', 'M01', '1', 'D', 'L1', 20, 0.5, 'N', NULL, NULL, NULL),"
    " ('ZERO', '2026/12/10', 'M01', '1', 'D', 'L2', 10, 0, 'N', 'Y', 0, ''),"
    " ('SMALL', '2026/12/10', 'M01', '1', 'D', 'L3', 10, 0, 'N', 'N', 0.3, NULL),"
    " ('HALF', '2026/12/10', 'M01', '1', 'D', 'L3', 10, 0, 'N', 'N', 0.5, NULL),"
    " ('BASE', '2026/12/10', 'M01', '1', 'D', 'L4', 20, 0, 'N', 'Y', 8, 'MERGED'),"
    " ('MERGED', '2026/12/10', 'M01', '1', 'D', 'L4', 8, 0, 'N', 'M', 0, 'BASE'),"
    " ('NOTED', '2026/12/10', 'M01', '1', 'D', 'L5', 10, 0, 'N', 'N', 0.3, 'X'),"
    " ('BLANKNOTE', '2026/12/10', 'M01', '1', 'D', 'L5', 10, 0, 'N', 'N', NULL, ' '),"
    " ('TWICE', '2026/12/10', 'M01', '1', 'D', 'L6', 10, 0, 'N', 'N', NULL, NULL),"
    " ('TWICE', '2026/12/11', 'M01', '1', 'D', 'L6', 10, 0, 'N', 'N', NULL, NULL),"
    " ('O''NEIL', '2026/12/10', 'M01', '1', 'D', 'L7', 11, 1, 'N', 'N', NULL, NULL),"
    " ('SHIPPED', '2026/12/10', 'M01', '1', 'D', 'L8', 10, 0, 'Y', 'Y', NULL, NULL),"
    " ('WORDS', '2026/12/10', 'M01', '1', 'D', 'L8', 10, 0, 'N', 'N', 'abc', NULL),"
    // a pair whose notes another program wrote in lower case with blanks
    " ('BASE2', '2026/12/10', 'M01', '1', 'D', 'L9', 20, 0, 'N', 'Y', 5, 'merged2 '),"
    " ('MERGED2', '2026/12/10', 'M01', '1', 'D', 'L9', 5, 0, 'N', 'M', 0, ' base2'),"
    // a pair whose merged roll was shipped since
    " ('BASE3', '2026/12/10', 'M01', '1', 'D', 'L10', 20, 0, 'N', 'Y', 5, 'MERGED3'),"
    " ('MERGED3', '2026/12/10', 'M01', '1', 'D', 'L10', 5, 0, 'Y', 'M', 0, 'BASE3'),"
    // a base whose merged roll names another base
    " ('LONE', '2026/12/10', 'M01', '1', 'D', 'L11', 20, 0, 'N', 'Y', 8, 'MERGED')",
};

// Reads one roll as "ADD_KG|NOTE|CHK_STATUS", with NULL shown as <null> so that NULL and an empty
// string differ. For example, BASE reads "8|MERGED|Y". The name is pasted in as given, so it is
// used only with fixture names that have no quote.
const QString kState = QStringLiteral("SELECT IFNULL(ADD_KG, '<null>') || '|' || IFNULL(NOTE, '<null>') || '|' || "
                                      "IFNULL(CHK_STATUS, '<null>') FROM MK_DAYMAKE WHERE ROLL_NUM = '%1'");

// The third field is false here, as for every cancel in this file, while merges pass true.
const PairAfter kBaseParted{QStringLiteral("BASE"), QStringLiteral("MERGED"), false};

} // namespace

class MergeStatementsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so every case gets a new
    // temporary directory, a new embedded database and the fixture rows. If a fixture statement
    // fails, the test fails with that statement's text.
    void init();
    void cleanup();
    void keepsTheLineLayout();
    void looksUpOneRoll();
    void mergeWritesOnlyUnmergedRolls_data();
    void mergeWritesOnlyUnmergedRolls();
    void writesBothRollsOrNeither_data();
    void writesBothRollsOrNeither();
    void cancelSeparatesAJoinedPair();
    void cancelWritesOnlyAJoinedPair_data();
    void cancelWritesOnlyAJoinedPair();

private:
    QString scalar(const QString &sql);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<DbConnector> connector_;
    DbQuery query_;
};

void MergeStatementsTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(createEmbeddedDatabase(dir_->filePath("production.db")));
    connector_ = std::make_unique<DbConnector>(dir_->path());
    connector_->Server = "sqlite";
    connector_->Database = "production.db";
    QVERIFY(connector_->Connect());
    query_.SetConnection(connector_->Connection());
    for (const char *statement : kFixture)
        QVERIFY2(query_.ExecuteStatement(QString::fromUtf8(statement)), statement);
}

// The query is closed and detached before the connector goes, and the directory holding the
// database file is removed last.
void MergeStatementsTest::cleanup()
{
    query_.CloseQuery();
    query_.SetConnection(nullptr);
    connector_.reset();
    dir_.reset();
}

QString MergeStatementsTest::scalar(const QString &sql)
{
    if (!query_.OpenQuery(sql))
        return QStringLiteral("<failed>");
    const QString text = query_.IsEof() ? QStringLiteral("<none>") : query_.ColumnText(0);
    query_.CloseQuery();
    return text;
}

// Statements are split on CRLF to check each line. A quote in a roll number is doubled: R1'X
// becomes 'R1''X'. The merge conditions require the roll to be unshipped, not "M", to have an
// added weight within -0.5..0.5 and to have an empty note. The notes keep their blanks as given.
void MergeStatementsTest::keepsTheLineLayout()
{
    const QStringList lookup = MergeRollQuery(QStringLiteral("R1'X")).split(QStringLiteral("\r\n"));
    QCOMPARE(lookup.size(), 21);
    QCOMPARE(lookup.first(), QStringLiteral("SELECT F.SNAME, C.STYLE_NO, D.WS_NAME, E.GUBUN_NAME, A.LOT_NO"));
    QCOMPARE(lookup[5], QStringLiteral(", ISNULL(A.NOTE, '') AS NOTE"));
    QCOMPARE(lookup.last(), QStringLiteral("WHERE A.ROLL_NUM = 'R1''X' "));

    // The merge's lines first, then its conditions, each on a line of its own.
    QCOMPARE(mergeBaseRollStatement("23.5", "R2'  ", "R1'X").split("\r\n"),
             QStringList({"UPDATE MK_DAYMAKE SET", "ADD_KG = '23.5'", ", NOTE = 'R2''  '", "WHERE ROLL_NUM = 'R1''X'",
                          "AND ISNULL(CHULHA_STATUS, '') <> 'Y'", "AND ISNULL(CHK_STATUS, '') <> 'M'",
                          "AND ISNULL(ADD_KG, 0) BETWEEN -0.5 AND 0.5", "AND ISNULL(NOTE, '') = ''"}));
    // Here the note keeps " r1''x " untouched, while the merged roll's own number is matched as
    // given. The WHERE line has two spaces.
    QCOMPARE(mergeMergedRollStatement(" r1'x ", "R2'").split("\r\n"),
             QStringList({"UPDATE MK_DAYMAKE SET", "CHK_STATUS = 'M'", ", NOTE = ' r1''x '", "WHERE  ROLL_NUM = 'R2'''",
                          "AND ISNULL(CHULHA_STATUS, '') <> 'Y'", "AND ISNULL(CHK_STATUS, '') <> 'M'",
                          "AND ISNULL(ADD_KG, 0) BETWEEN -0.5 AND 0.5", "AND ISNULL(NOTE, '') = ''"}));
    // The cancel's own lines first, then the conditions that the pair is still joined.
    QCOMPARE(cancelBaseRollStatement("R1'X", "R2").split("\r\n").mid(0, 5),
             QStringList({"UPDATE MK_DAYMAKE SET", "ADD_KG = '0'", ", NOTE = NULL", "WHERE ROLL_NUM = 'R1''X' ",
                          "AND ISNULL(CHULHA_STATUS, '') <> 'Y'"}));
    // Separating the merged roll returns it to CHK_STATUS 'Y' and requires that it is still 'M'.
    // Only the first five lines are fixed here.
    QCOMPARE(cancelMergedRollStatement("R2", "R1'X").split("\r\n").mid(0, 5),
             QStringList({"UPDATE MK_DAYMAKE SET", "CHK_STATUS = 'Y'", ", NOTE = NULL", "WHERE ROLL_NUM = 'R2' ",
                          "AND CHK_STATUS = 'M'"}));
}

// O'NEIL matches through its doubled quote. Numbers come back with two decimals, and REAL_KG is 11
// - 1 = 10.00. A NULL ADD_KG or NOTE reads as "".
void MergeStatementsTest::looksUpOneRoll()
{
    QVERIFY(query_.OpenQuery(MergeRollQuery(QStringLiteral("O'NEIL"))));
    QCOMPARE(query_.RecordCount(), 1);
    const MergeRollRow row = readMergeRollRow(query_);
    QCOMPARE(QStringList({row.SNAME, row.STYLE_NO, row.WS_NAME, row.GUBUN_NAME, row.LOT_NO, row.WEIGHT, row.BAD_KG,
                          row.REAL_KG, row.YARN_GUBUN, row.TG_CODE, row.TF_CODE, row.TFS_CODE, row.CHULHA_STATUS,
                          row.CHK_STATUS, row.ADD_KG, row.NOTE}),
             QStringList({"HANSOLL", "ST-100", "JERSEY", "NAVY", "L7", "11.00", "1.00", "10.00", "CVC", "SJ", "30S",
                          "170", "N", "N", "", ""}));
    for (int c = 0; c < kMergeShownColumns; ++c)
        QCOMPARE(shownColumn(row, c), query_.ColumnText(c));
    query_.CloseQuery();

    QVERIFY(query_.OpenQuery(MergeRollQuery(QStringLiteral("BASE"))));
    QCOMPARE(readMergeRollRow(query_).NOTE, QStringLiteral("MERGED"));
    // The whole text, quotes doubled, is taken as one roll number, so no row matches.
    QVERIFY(query_.OpenQuery(MergeRollQuery(QStringLiteral("FREE' OR '1' = '1"))));
    QVERIFY(query_.IsEof());
}

// Each row counts the rows each merge statement changes. HALF counts because BETWEEN includes 0.5.
// BLANKNOTE is refused because ' ' is not ''. TWICE changes both of its rows. WORDS fails the
// range because SQLite orders text after every number.
void MergeStatementsTest::mergeWritesOnlyUnmergedRolls_data()
{
    QTest::addColumn<QString>("roll");
    QTest::addColumn<int>("rows");

    QTest::newRow("NULL weight, note and status") << "FREE" << 1;
    QTest::newRow("weight 0, empty note") << "ZERO" << 1;
    QTest::newRow("0.3 alone counts 0") << "SMALL" << 1;
    QTest::newRow("a half counts 0") << "HALF" << 1;
    QTest::newRow("base of a merge") << "BASE" << 0;
    QTest::newRow("merged roll") << "MERGED" << 0;
    QTest::newRow("0.3 with a partner") << "NOTED" << 0;
    QTest::newRow("a note of blanks") << "BLANKNOTE" << 0;
    QTest::newRow("no such roll") << "NONE" << 0;
    QTest::newRow("number held twice") << "TWICE" << 2;
    QTest::newRow("shipped") << "SHIPPED" << 0;
    QTest::newRow("added weight not a number") << "WORDS" << 0;
}

// Each statement on its own: how many rows its condition lets it change.
void MergeStatementsTest::mergeWritesOnlyUnmergedRolls()
{
    QFETCH(QString, roll);
    QFETCH(int, rows);
    // Each is undone before the next, which would otherwise find the roll merged.
    const QStringList statements = {mergeBaseRollStatement("4.5", "OTHER", roll),
                                    mergeMergedRollStatement("OTHER", roll)};
    // Each statement runs in its own transaction and is rolled back, so the second sees the roll
    // as it was.
    for (const QString &statement : statements) {
        query_.BeginTransaction();
        QVERIFY(query_.ExecuteStatement(statement));
        QCOMPARE(query_.RowsAffected(), rows);
        query_.RollbackTransaction();
    }
}

// writeRollPair must write both rolls or neither. FREE joined to itself fails because the base
// statement has already given FREE a note by the time the merged statement checks it.
void MergeStatementsTest::writesBothRollsOrNeither_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<bool>("written");

    QTest::newRow("two free rolls") << "FREE"
                                    << "SMALL" << true;
    QTest::newRow("merged roll already merged") << "FREE"
                                                << "MERGED" << false;
    QTest::newRow("base already a base") << "BASE"
                                         << "FREE" << false;
    QTest::newRow("a roll joined to itself") << "FREE"
                                             << "FREE" << false;
    QTest::newRow("merged roll not there") << "FREE"
                                           << "NONE" << false;
    QTest::newRow("merged roll held twice") << "FREE"
                                            << "TWICE" << false;
}

// Only FREE/SMALL is written. FREE keeps its NULL status, and SMALL keeps its own 0.3 and becomes
// "M". After a refusal both states must match what was read before. The final plain update
// changing one row shows that no transaction stayed open.
void MergeStatementsTest::writesBothRollsOrNeither()
{
    QFETCH(QString, base);
    QFETCH(QString, merged);
    QFETCH(bool, written);
    const QString baseBefore = scalar(kState.arg(base));
    const QString mergedBefore = scalar(kState.arg(merged));

    const QString baseStatement = mergeBaseRollStatement("19.5", merged, base);
    QCOMPARE(writeRollPair(query_, baseStatement, mergeMergedRollStatement(base, merged),
                           PairAfter{base, merged, true}),
             written);
    if (written) {
        QCOMPARE(scalar(kState.arg(base)), "19.5|" + merged + "|<null>");
        QCOMPARE(scalar(kState.arg(merged)), "0.3|" + base + "|M");
    } else {
        QCOMPARE(scalar(kState.arg(base)), baseBefore);
        QCOMPARE(scalar(kState.arg(merged)), mergedBefore);
    }
    // No transaction is left open: another write goes through on its own.
    QVERIFY(query_.ExecuteStatement(QStringLiteral("UPDATE MK_DAYMAKE SET LOT_NO = 'L9' WHERE ROLL_NUM = 'ZERO'")));
    QCOMPARE(query_.RowsAffected(), 1);
}

// The trigger aborts any update of MERGED, so the base statement runs and the merged one fails.
// BASE still reading 8|MERGED|Y shows the first write was undone. The last part sets BASE's weight
// back to 8: its unchanged 8 shows that the cancel refused the pair because MERGED is no longer
// "M".
void MergeStatementsTest::cancelSeparatesAJoinedPair()
{
    // The merged roll's statement fails: the base roll's is undone.
    QVERIFY(query_.ExecuteStatement(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON MK_DAYMAKE WHEN "
                                                   "OLD.ROLL_NUM = 'MERGED' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    QVERIFY(!writeRollPair(query_, cancelBaseRollStatement("BASE", "MERGED"),
                           cancelMergedRollStatement("MERGED", "BASE"), kBaseParted));
    QCOMPARE(scalar(kState.arg("BASE")), QStringLiteral("8|MERGED|Y"));
    QVERIFY(query_.ExecuteStatement(QStringLiteral("DROP TRIGGER refuse")));

    QVERIFY(writeRollPair(query_, cancelBaseRollStatement("BASE", "MERGED"),
                          cancelMergedRollStatement("MERGED", "BASE"), kBaseParted));
    QCOMPARE(scalar(kState.arg("BASE")), QStringLiteral("0|<null>|Y"));
    QCOMPARE(scalar(kState.arg("MERGED")), QStringLiteral("0|<null>|Y"));

    // Once separated, the pair cannot be separated again: the merged roll is no longer "M".
    QVERIFY(query_.ExecuteStatement(QStringLiteral("UPDATE MK_DAYMAKE SET ADD_KG = 8 WHERE ROLL_NUM = 'BASE'")));
    QVERIFY(!writeRollPair(query_, cancelBaseRollStatement("BASE", "MERGED"),
                           cancelMergedRollStatement("MERGED", "BASE"), kBaseParted));
    QCOMPARE(scalar(kState.arg("BASE")), QStringLiteral("8|<null>|Y"));
}

// BASE2/MERGED2 pass although their notes are lower case with blanks. Reversed roles, a base the
// merged roll does not name, and a shipped merged roll are each refused.
void MergeStatementsTest::cancelWritesOnlyAJoinedPair_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<bool>("written");

    QTest::newRow("a joined pair") << "BASE" << "MERGED" << true;
    QTest::newRow("notes in another case, with blanks") << "BASE2" << "MERGED2" << true;
    QTest::newRow("roles the other way round") << "MERGED" << "BASE" << false;
    QTest::newRow("an unrelated base") << "FREE" << "MERGED" << false;
    QTest::newRow("a base the merged roll does not name") << "LONE" << "MERGED" << false;
    QTest::newRow("a merged roll shipped since") << "BASE3" << "MERGED3" << false;
    QTest::newRow("two free rolls") << "FREE" << "SMALL" << false;
}

// The base roll's statement asks for the whole pair, since it runs first.
void MergeStatementsTest::cancelWritesOnlyAJoinedPair()
{
    QFETCH(QString, base);
    QFETCH(QString, merged);
    QFETCH(bool, written);
    const QString baseBefore = scalar(kState.arg(base));
    const QString mergedBefore = scalar(kState.arg(merged));
    // The base statement first runs alone and is rolled back, so each refusal is shown to come
    // from its own conditions before the pair write is tried.
    QVERIFY(query_.BeginTransaction());
    QVERIFY(query_.ExecuteStatement(cancelBaseRollStatement(base, merged)));
    QCOMPARE(query_.RowsAffected(), written ? 1 : 0);
    QVERIFY(query_.RollbackTransaction());

    QCOMPARE(writeRollPair(query_, cancelBaseRollStatement(base, merged), cancelMergedRollStatement(merged, base),
                           PairAfter{base, merged, false}),
             written);
    if (written) {
        QCOMPARE(scalar(kState.arg(base)), QStringLiteral("0|<null>|Y"));
        QCOMPARE(scalar(kState.arg(merged)), QStringLiteral("0|<null>|Y"));
    } else {
        QCOMPARE(scalar(kState.arg(base)), baseBefore);
        QCOMPARE(scalar(kState.arg(merged)), mergedBefore);
    }
}

// Runs with a QCoreApplication only: no widgets are needed.
QTEST_GUILESS_MAIN(MergeStatementsTest)
#include "merge_statements_test.moc"
