/*
 * Exercises DbQuery against a fresh embedded SQLite production file for each test. init creates
 * the file in a new temporary folder, connects through DbConnector with Server "sqlite", attaches
 * the shared query_ and inserts three MK_DAYMAKE rolls; their weights, NULLs, padded status and
 * empty note feed the column-text cases. The tests cover walking rows, reading values as text,
 * failures leaving the query empty and at its end, behaviour without a connection, statements in
 * the server's dialect (SET NOCOUNT ON, GETDATE, ISNULL) running on the file, transactions seen
 * from a second connection, and row counts.
 */
#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "db/embedded_schema.h"

#include <QTemporaryDir>
#include <QTest>

// Queries against a fresh embedded production database, holding three rolls.
class DbQueryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void walksRows();
    void columnText_data();
    void columnText();
    void failedStatement_data();
    void failedStatement();
    void failedOpenDropsEarlierRows();
    void withoutConnectionEverythingIsFalse();
    void updateThroughOpenQuery();
    void quotedTextSurvives();
    void fixedClockStampsRows();
    void observerSeesStatementsAsWritten();
    void commitIsSeenByAnotherConnection();
    void rollbackUndoesEveryStatement();
    void rowsAffected_data();
    void rowsAffected();

private:
    std::unique_ptr<DbConnector> connect();
    QString scalar(DbQuery &query, const QString &sql);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<DbConnector> connector_;
    DbQuery query_;
};

// Each call makes an independent connector on the same folder, so the transaction tests can read
// as a second station. It returns nullptr when Connect fails, and callers verify the result.
std::unique_ptr<DbConnector> DbQueryTest::connect()
{
    auto connector = std::make_unique<DbConnector>(dir_->path());
    connector->Server = QStringLiteral("sqlite");
    connector->Database = QStringLiteral("production.db");
    if (!connector->Connect())
        return nullptr;
    return connector;
}

// Closes the query after reading the first column of the current row, so no open result lingers
// before the next statement; "<failed>" marks a failed open so that comparisons fail visibly.
QString DbQueryTest::scalar(DbQuery &query, const QString &sql)
{
    if (!query.OpenQuery(sql))
        return QStringLiteral("<failed>");
    const QString text = query.ColumnText(0);
    query.CloseQuery();
    return text;
}

void DbQueryTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(createEmbeddedDatabase(dir_->filePath(QStringLiteral("production.db"))));
    connector_ = connect();
    QVERIFY(connector_);
    query_.SetConnection(connector_->Connection());
    // The rows are chosen for the text cases: a weight written as the text '25.00', BAD_KG as 0
    // and as NULL, a status padded as ' Y ', and NOTE as NULL, empty and a roll number.
    QVERIFY(query_.ExecuteStatement(
        "INSERT INTO MK_DAYMAKE (ROLL_NUM, WEIGHT, BAD_KG, CHK_STATUS, NOTE) VALUES "
        "('R261210A00001', 23.45, 0.35, 'N', NULL), ('R261210A00002', '25.00', 0, 'M', 'R261210A00001'), "
        "('R261210A00003', 12.5, NULL, ' Y ', '')"));
}

// query_ is closed and detached before its connector is destroyed, and the folder goes last
// because the file lives in it.
void DbQueryTest::cleanup()
{
    query_.CloseQuery();
    query_.SetConnection(nullptr);
    connector_.reset();
    dir_.reset();
}

void DbQueryTest::walksRows()
{
    QVERIFY(query_.OpenQuery("SELECT ROLL_NUM, CHK_STATUS FROM MK_DAYMAKE ORDER BY ROLL_NUM"));
    // The count is known right after opening, before any row is walked.
    QCOMPARE(query_.RecordCount(), 3);
    QStringList seen;
    while (!query_.IsEof()) {
        seen << query_.ColumnText(0) + '/' + query_.ColumnText(1);
        query_.MoveNext();
    }
    // ' Y ' keeps its spaces: ColumnText does not trim.
    QCOMPARE(seen, QStringList({"R261210A00001/N", "R261210A00002/M", "R261210A00003/ Y "}));
    QCOMPARE(query_.ColumnText(0), QString());  // past the last row
    query_.MoveNext();                            // harmless at the end
    QVERIFY(query_.IsEof());
    // MoveFirst rewinds from past the end, and the count stays 3.
    query_.MoveFirst();
    QVERIFY(!query_.IsEof());
    QCOMPARE(query_.ColumnText(0), QStringLiteral("R261210A00001"));
    QCOMPARE(query_.RecordCount(), 3);
    query_.CloseQuery();
    // Closing leaves the query at its end with empty text, as if nothing had been opened.
    QVERIFY(query_.IsEof());
    QCOMPARE(query_.ColumnText(0), QString());
}

void DbQueryTest::columnText_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    const QString roll1 = QStringLiteral(" FROM MK_DAYMAKE WHERE ROLL_NUM = 'R261210A00001'");
    const QString roll2 = QStringLiteral(" FROM MK_DAYMAKE WHERE ROLL_NUM = 'R261210A00002'");
    const QString roll3 = QStringLiteral(" FROM MK_DAYMAKE WHERE ROLL_NUM = 'R261210A00003'");
    // NULL text, NULL weight and an empty string all read as "".
    QTest::newRow("NULL text") << "SELECT NOTE" + roll1 << 0 << "";
    QTest::newRow("NULL weight") << "SELECT BAD_KG" + roll3 << 0 << "";
    QTest::newRow("NULL through ISNULL") << "SELECT ISNULL(NOTE, '')" + roll1 << 0 << "";
    QTest::newRow("empty text") << "SELECT NOTE" + roll3 << 0 << "";
    QTest::newRow("decimal weight") << "SELECT WEIGHT" + roll1 << 0 << "23.45";
    // Weights read as the server's decimals, with two places.
    QTest::newRow("weight written as text") << "SELECT WEIGHT" + roll2 << 0 << "25.00";
    // 23.45 minus 0.35 reads as "23.10", with both decimal places kept.
    QTest::newRow("net weight computed by the database")
        << "SELECT (WEIGHT - BAD_KG) AS REAL_KG" + roll1 << 0 << "23.10";
    // A count reads as a whole number, "3", with no decimals.
    QTest::newRow("whole number") << "SELECT COUNT(*) FROM MK_DAYMAKE" << 0 << "3";
    // Columns out of range on either side give "" rather than failing.
    QTest::newRow("column past the last") << "SELECT ROLL_NUM" + roll1 << 1 << "";
    QTest::newRow("negative column") << "SELECT ROLL_NUM" + roll1 << -1 << "";
    QTest::newRow("no row") << "SELECT ROLL_NUM FROM MK_DAYMAKE WHERE ROLL_NUM = 'NONE'" << 0 << "";
}

void DbQueryTest::columnText()
{
    QFETCH(QString, sql);
    QFETCH(int, column);
    QFETCH(QString, expected);
    // Every case must open, including "no row": an empty result counts as success, not failure.
    QVERIFY(query_.OpenQuery(sql));
    QCOMPARE(query_.ColumnText(column), expected);
}

void DbQueryTest::failedStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("syntax") << "SELEC ROLL_NUM FROM MK_DAYMAKE";
    QTest::newRow("missing table") << "SELECT * FROM MK_NOWHERE";
    QTest::newRow("missing column") << "UPDATE MK_DAYMAKE SET NO_SUCH = 1";
    // The quote inside the roll number closes the literal early, so the statement is a syntax
    // error instead of a lookup.
    QTest::newRow("roll number breaking the quotes") << "SELECT * FROM MK_DAYMAKE WHERE ROLL_NUM = 'R'1' ";
    QTest::newRow("empty text") << "";
}

void DbQueryTest::failedStatement()
{
    QFETCH(QString, sql);
    // After a failure the query is at its end with no rows, and moving or closing it twice must do
    // no harm.
    QVERIFY(!query_.OpenQuery(sql));
    QVERIFY(query_.IsEof());
    QCOMPARE(query_.RecordCount(), 0);
    QCOMPARE(query_.ColumnText(0), QString());
    query_.MoveNext();
    query_.MoveFirst();
    query_.CloseQuery();
    query_.CloseQuery();
    QVERIFY(!query_.ExecuteStatement(sql));
    // The connection stays usable after a failure.
    QCOMPARE(scalar(query_, "SELECT COUNT(*) FROM MK_DAYMAKE"), QStringLiteral("3"));
}

void DbQueryTest::failedOpenDropsEarlierRows()
{
    // A failed open must drop the earlier result, not leave its rows readable.
    QVERIFY(query_.OpenQuery("SELECT ROLL_NUM FROM MK_DAYMAKE"));
    QVERIFY(!query_.IsEof());
    QVERIFY(!query_.OpenQuery("SELECT nonsense FROM"));
    QVERIFY(query_.IsEof());
    QCOMPARE(query_.ColumnText(0), QString());
}

void DbQueryTest::withoutConnectionEverythingIsFalse()
{
    // With no connection the transaction calls only have to return; their results are not checked.
    DbQuery unattached;
    QVERIFY(!unattached.OpenQuery("SELECT 1"));
    QVERIFY(unattached.IsEof());
    QVERIFY(!unattached.ExecuteStatement("SELECT 1"));
    unattached.BeginTransaction();
    unattached.CommitTransaction();
    unattached.RollbackTransaction();

    // A connector that never connected still hands out a connection, and it is not open.
    DbConnector neverConnected;
    DbQuery query;
    query.SetConnection(neverConnected.Connection());
    QVERIFY(!query.OpenQuery("SELECT 1"));
    QVERIFY(query.IsEof());
    QVERIFY(!query.ExecuteStatement("SELECT 1"));

    // A connection closed under a query behaves the same.
    connector_->Connection()->close();
    QVERIFY(!query_.OpenQuery("SELECT 1"));
    QVERIFY(query_.IsEof());
}

void DbQueryTest::updateThroughOpenQuery()
{
    // OpenQuery accepts an UPDATE: it succeeds with no rows, and the change shows at the next
    // read. The CRLFs and the trailing space match the form of the station's statements.
    QVERIFY(query_.OpenQuery("UPDATE MK_DAYMAKE SET\r\n       CHK_STATUS = 'Y'\r\nWHERE ROLL_NUM = 'R261210A00001' "));
    QVERIFY(query_.IsEof());
    QCOMPARE(query_.RecordCount(), 0);
    QCOMPARE(query_.ColumnText(0), QString());
    query_.CloseQuery();
    QCOMPARE(scalar(query_, "SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R261210A00001'"), QStringLiteral("Y"));

    // The status statement of the count save: SET NOCOUNT ON and the UPDATE on one line.
    QVERIFY(query_.ExecuteStatement(
        "SET NOCOUNT ON UPDATE MK_DAYMAKE SET\r\n       CHK_STATUS = 'Y'\r\nWHERE ROLL_NUM = 'R261210A00002' "));
    QCOMPARE(scalar(query_, "SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R261210A00002'"), QStringLiteral("Y"));
}

void DbQueryTest::quotedTextSurvives()
{
    // A note holding the very words the adaptation rewrites, and an escaped quote.
    const QString note = QStringLiteral("it''s SET NOCOUNT ON, GETDATE() and ISNULL(x)");
    // The doubled quote is SQL's escape for one quote, so the stored note holds a single quote, as
    // the readback shows.
    QVERIFY(query_.ExecuteStatement("SET NOCOUNT ON\r\nUPDATE MK_DAYMAKE SET NOTE = '" + note
                                    + "' WHERE ROLL_NUM = 'R261210A00003'"));
    QCOMPARE(scalar(query_, "SELECT ISNULL(NOTE, '') FROM MK_DAYMAKE WHERE ROLL_NUM = 'R261210A00003'"),
             QStringLiteral("it's SET NOCOUNT ON, GETDATE() and ISNULL(x)"));
    // Using the note as a WHERE literal finds the roll, so the literal passes through unchanged.
    QCOMPARE(scalar(query_, "SELECT ROLL_NUM FROM MK_DAYMAKE WHERE NOTE = '" + note + "'"),
             QStringLiteral("R261210A00003"));
}

void DbQueryTest::fixedClockStampsRows()
{
    // With a fixed clock, GETDATE stores that time, which reads back as "yyyy-MM-dd HH:mm:ss"
    // text.
    connector_->Connection()->setFixedClock(QDateTime(QDate(2026, 12, 10), QTime(5, 59, 30)));
    QVERIFY(query_.ExecuteStatement("SET NOCOUNT ON\r\nINSERT INTO MK_CHECK\r\n       (ROLL_NUM, INS_DATE)\r\n"
                                    "VALUES ('R261210A00001'\r\n        , GETDATE())"));
    QCOMPARE(scalar(query_, "SELECT INS_DATE FROM MK_CHECK"), QStringLiteral("2026-12-10 05:59:30"));

    connector_->Connection()->setFixedClock(std::nullopt);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime read = QDateTime::fromString(scalar(query_, " SELECT GETDATE() "), "yyyy-MM-dd HH:mm:ss");
    QVERIFY(read.isValid());
    // The text has whole seconds, so the lower bound drops its milliseconds: with now at
    // 10:00:00.700, before is 09:59:59.700, the bound becomes 09:59:59.000, and any reading from
    // 09:59:59 on passes.
    QVERIFY(read >= before.addMSecs(-before.time().msec()));
}

void DbQueryTest::observerSeesStatementsAsWritten()
{
    QStringList seen;
    connector_->Connection()->setStatementObserver([&seen](const QString &sql) { seen << sql; });
    const QStringList statements = {
        " SELECT GETDATE() ",
        "SET NOCOUNT ON UPDATE MK_DAYMAKE SET\r\n       CHK_STATUS = 'Y'\r\nWHERE ROLL_NUM = 'R261210A00001' ",
        "SELECT ISNULL(NOTE, '') AS NOTE FROM MK_DAYMAKE",
        "SELECT broken FROM",
    };
    QVERIFY(query_.OpenQuery(statements[0]));
    QVERIFY(query_.ExecuteStatement(statements[1]));
    QVERIFY(query_.OpenQuery(statements[2]));
    QVERIFY(!query_.ExecuteStatement(statements[3]));
    // The observer gets each text exactly as passed, spaces and CRLFs included, and even the one
    // that fails.
    QCOMPARE(seen, statements);
}

void DbQueryTest::commitIsSeenByAnotherConnection()
{
    auto other = connect();
    QVERIFY(other);
    DbQuery reader;
    reader.SetConnection(other->Connection());

    // Both updates belong to one transaction, and only after the commit does the second connection
    // read them.
    query_.BeginTransaction();
    QVERIFY(query_.ExecuteStatement("UPDATE MK_DAYMAKE SET ADD_KG = '8.5' WHERE ROLL_NUM = 'R261210A00001'"));
    QVERIFY(query_.ExecuteStatement("UPDATE MK_DAYMAKE SET CHK_STATUS = 'M' WHERE ROLL_NUM = 'R261210A00002'"));
    query_.CommitTransaction();

    // ADD_KG written as the text '8.5' reads back with two places.
    QCOMPARE(scalar(reader, "SELECT ADD_KG FROM MK_DAYMAKE WHERE ROLL_NUM = 'R261210A00001'"), QStringLiteral("8.50"));
    QCOMPARE(scalar(reader, "SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R261210A00002'"), QStringLiteral("M"));
}

void DbQueryTest::rollbackUndoesEveryStatement()
{
    auto other = connect();
    QVERIFY(other);
    DbQuery reader;
    reader.SetConnection(other->Connection());

    // A save whose second statement fails: the first must not stay behind.
    query_.BeginTransaction();
    QVERIFY(query_.ExecuteStatement("UPDATE MK_DAYMAKE SET NOTE = 'X' WHERE ROLL_NUM = 'R261210A00001'"));
    QVERIFY(!query_.ExecuteStatement("UPDATE MK_DAYMAKE SET NO_SUCH = 1"));
    query_.RollbackTransaction();

    // After the rollback NOTE is NULL again on both connections, so ISNULL gives 'none'.
    QCOMPARE(scalar(reader, "SELECT ISNULL(NOTE, 'none') FROM MK_DAYMAKE WHERE ROLL_NUM = 'R261210A00001'"),
             QStringLiteral("none"));
    QCOMPARE(scalar(query_, "SELECT ISNULL(NOTE, 'none') FROM MK_DAYMAKE WHERE ROLL_NUM = 'R261210A00001'"),
             QStringLiteral("none"));
    // The other station can write again: no lock was left behind.
    QVERIFY(reader.ExecuteStatement("UPDATE MK_DAYMAKE SET NOTE = 'Y' WHERE ROLL_NUM = 'R261210A00001'"));
}

void DbQueryTest::rowsAffected_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<int>("rows");

    QTest::newRow("one roll") << "UPDATE MK_DAYMAKE SET NOTE = 'X' WHERE ROLL_NUM = 'R261210A00001'" << true << 1;
    QTest::newRow("every roll") << "UPDATE MK_DAYMAKE SET NOTE = 'X'" << true << 3;
    QTest::newRow("no such roll") << "UPDATE MK_DAYMAKE SET NOTE = 'X' WHERE ROLL_NUM = 'NONE'" << true << 0;
    // A condition that no longer holds changes nothing, and the statement still succeeds.
    QTest::newRow("condition no longer true")
        << "UPDATE MK_DAYMAKE SET\r\nCHK_STATUS = 'Y'\r\nWHERE ROLL_NUM = 'R261210A00001' \r\nAND CHK_STATUS = 'M'"
        << true << 0;
    // Roll 1's note is NULL and roll 3's is '', so only roll 2 passes ISNULL(NOTE, '') <> ''.
    QTest::newRow("written in the server's dialect")
        << "UPDATE MK_DAYMAKE SET NOTE = 'X' WHERE ROLL_NUM = 'R261210A00002' AND ISNULL(NOTE, '') <> ''" << true << 1;
    QTest::newRow("insert") << "INSERT INTO MK_DAYMAKE (ROLL_NUM) VALUES ('R1'), ('R2')" << true << 2;
    // Only roll 1 has a NULL note; roll 3's empty string is not NULL, so one row goes.
    QTest::newRow("delete") << "DELETE FROM MK_DAYMAKE WHERE NOTE IS NULL" << true << 1;
    // A failed statement reports -1, the same as a query that has run nothing.
    QTest::newRow("failed statement") << "UPDATE MK_DAYMAKE SET NO_SUCH = 1" << false << -1;
}

void DbQueryTest::rowsAffected()
{
    QFETCH(QString, sql);
    QFETCH(bool, ran);
    QFETCH(int, rows);

    DbQuery fresh;
    fresh.SetConnection(connector_->Connection());
    // A fresh query reports -1 before it has run any statement.
    QCOMPARE(fresh.RowsAffected(), -1);
    // A count left by an earlier statement must not stand for this one.
    QVERIFY(fresh.ExecuteStatement("UPDATE MK_DAYMAKE SET ADD_KG = 0"));
    // This update touches all three rolls, so a failing statement that follows must report -1
    // rather than keep 3.
    QCOMPARE(fresh.RowsAffected(), 3);
    QCOMPARE(fresh.ExecuteStatement(sql), ran);
    QCOMPARE(fresh.RowsAffected(), rows);
}

// The test needs only a core application, no GUI.
QTEST_GUILESS_MAIN(DbQueryTest)
#include "db_query_test.moc"
