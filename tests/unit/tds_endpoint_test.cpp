// What the station reads through ODBC and FreeTDS from the test TDS endpoint: the types SQL
// Server gives the production tables, Korean text in the announced collation, GETDATE() as a
// datetime, server errors as failures that leave the connection usable, transactions.

#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "db/embedded_schema.h"
#include "support/sql_script.h"
#include "support/tds_endpoint_process.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

// Every test starts its own endpoint over a file that init() has just rebuilt. For data-driven
// tests Qt Test runs init() and cleanup() around each row, so no row sees another row's writes or
// endpoint.
class TdsEndpointTest : public QObject {
    Q_OBJECT

private slots:
    // Builds the fresh file and seeds it with one roll, one user and one check row.
    void init();
    // Releases what init() and startEndpoint() created, in the reverse order of their setup.
    void cleanup();
    void columnsReadAsAtTheMill_data();
    void columnsReadAsAtTheMill();
    void latinCollationCannotHoldKorean();
    void serverErrorsKeepTheConnection();
    void transactionsCommitAndRollBack();
    void rowCountsAfterNoCount();
    void textComparedAsTheCollation_data();
    void batchesRunAsSqlServerRunsThem_data();
    void batchesRunAsSqlServerRunsThem();
    void textComparedAsTheCollation();
    void requestsOfStatementsAndTransactions();
    void latencyHoldsEveryAnswer();
    void ownRowCountWhateverTheServerCounts_data();
    void ownRowCountWhateverTheServerCounts();

private:
    // Fails the calling QVERIFY when the endpoint cannot start, cannot connect, or connects as
    // anything but SQL Server.
    bool startEndpoint(const QString &collation);
    // Returns the first column of the first row as text, or a marker string when the query fails
    // or returns no row.
    QString firstColumn(const QString &select);

    // Holds mill.db; removing it deletes the file, so it goes last in cleanup().
    std::unique_ptr<QTemporaryDir> dir_;
    // Started by startEndpoint() over dir_'s mill.db with the collation the test asks for.
    std::unique_ptr<TdsEndpointProcess> endpoint_;
    // Taken from the endpoint, so it exists only after startEndpoint() has run.
    std::unique_ptr<DbConnector> connector_;
    // Name of a direct QSQLITE connection to the same file, so tests can read what reached the
    // store without going through the endpoint.
    QString store_;
};

void TdsEndpointTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    const QString file = dir_->filePath(QStringLiteral("mill.db"));
    // The schema must exist before the connection opens the file and the inserts run.
    QVERIFY(createEmbeddedDatabase(file));
    store_ = QStringLiteral("endpoint-test-store");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), store_);
    db.setDatabaseName(file);
    QVERIFY(db.open());
    QString error;
    // Seed values the data rows rely on: WEIGHT 23.5 minus BAD_KG 0 gives REAL_KG 23.50, G_SP 1
    // plus G_SB 2 sums to 3, NOTE is NULL, and CHK_STATUS starts at 'N'.
    QVERIFY2(runSqlText(db,
                        QStringLiteral("INSERT INTO MK_DAYMAKE (ROLL_NUM, WEIGHT, BAD_KG, ADD_KG, NOTE, CHK_STATUS) "
                                       "VALUES ('R1', 23.5, 0, 0.3, NULL, 'N');"
                                       "INSERT INTO TCFUSER (TEAM_CODE, EMP_CODE, EMP_KNAME, USE_OX) "
                                       "VALUES ('2051', '20510001', '박지영', '0');"
                                       "INSERT INTO MK_CHECK (ROLL_NUM, G_BS, G_SP, G_SB, BY_MGG, INS_DATE) "
                                       "VALUES ('R1', 3, 1, 2, 2.5, '2026-12-10 09:00:00');"),
                        &error),
             qPrintable(error));
}

void TdsEndpointTest::cleanup()
{
    // The connector goes before the endpoint it talks to, and the endpoint, which was handed the
    // file's path, goes before the directory is removed.
    connector_.reset();
    endpoint_.reset();
    // Passing false fetches the named connection without reopening it, so it can be closed before
    // its name is removed.
    QSqlDatabase::database(store_, false).close();
    QSqlDatabase::removeDatabase(store_);
    dir_.reset();
}

bool TdsEndpointTest::startEndpoint(const QString &collation)
{
    endpoint_ = std::make_unique<TdsEndpointProcess>();
    QString error;
    // The collation is forwarded to the endpoint, which decides how varchar text is encoded and
    // compared.
    if (!endpoint_->start(dir_->filePath(QStringLiteral("mill.db")), &error, collation)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    connector_ = endpoint_->connector();
    // Connect() must succeed, and the connection must also report the SqlServer backend, for the
    // tests to go on.
    return connector_->Connect() && connector_->Connection()->backend() == DbConnection::Backend::SqlServer;
}

QString TdsEndpointTest::firstColumn(const QString &select)
{
    DbQuery query;
    query.SetConnection(connector_->Connection());
    // The two markers can never be equal to real column text from these fixtures, which lets a
    // test tell a failed query from an empty result. Per the NULL data rows, a NULL column reads
    // as "".
    if (!query.OpenQuery(select))
        return QStringLiteral("<failed>");
    return query.IsEof() ? QStringLiteral("<none>") : query.ColumnText(0);
}

void TdsEndpointTest::columnsReadAsAtTheMill_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");
    QTest::newRow("weight: decimal with two places") << "SELECT WEIGHT FROM MK_DAYMAKE" << "23.50";
    // ADD_KG 0.3 comes back with two places, "0.30", just as WEIGHT does.
    QTest::newRow("weight read as text elsewhere") << "SELECT ADD_KG FROM MK_DAYMAKE" << "0.30";
    QTest::newRow("weight computed by the server") << "SELECT (A.WEIGHT - A.BAD_KG) AS REAL_KG FROM MK_DAYMAKE A"
                                                   << "23.50";
    QTest::newRow("count: small integer") << "SELECT G_BS FROM MK_CHECK" << "3";
    // ISNULL covers the case where the sum is NULL; here 1 + 2 gives 3.
    QTest::newRow("sum of counts") << "SELECT SUM(ISNULL(G_SP + G_SB, 0)) FROM MK_CHECK" << "3";
    QTest::newRow("Korean name in code page 949") << "SELECT EMP_KNAME FROM TCFUSER" << "박지영";
    QTest::newRow("NULL text") << "SELECT NOTE FROM MK_DAYMAKE" << "";
    QTest::newRow("NULL as empty text") << "SELECT ISNULL(A.NOTE, '') AS NOTE FROM MK_DAYMAKE A" << "";
    // A datetime reads with milliseconds, as ".000" when the stored value has none.
    QTest::newRow("stamp: datetime") << "SELECT INS_DATE FROM MK_CHECK" << "2026-12-10 09:00:00.000";
    QTest::newRow("no row") << "SELECT ROLL_NUM FROM MK_DAYMAKE WHERE ROLL_NUM = 'NONE'" << "<none>";
}

void TdsEndpointTest::columnsReadAsAtTheMill()
{
    QFETCH(QString, select);
    QFETCH(QString, expected);
    // Each row starts a Korean-collation endpoint; init() has reset the file before it.
    QVERIFY(startEndpoint(QStringLiteral("korean")));
    QCOMPARE(firstColumn(select), expected);
}

void TdsEndpointTest::latinCollationCannotHoldKorean()
{
    // Set up with a Western collation, a varchar column holds no Hangul: what such a server sends.
    QVERIFY(startEndpoint(QStringLiteral("latin1")));
    // Three Hangul syllables come back as three question marks, one per character.
    QCOMPARE(firstColumn(QStringLiteral("SELECT EMP_KNAME FROM TCFUSER")), QStringLiteral("???"));
    // The ASCII digits of the code survive the Western collation unchanged.
    QCOMPARE(firstColumn(QStringLiteral("SELECT EMP_CODE FROM TCFUSER")), QStringLiteral("20510001"));
}

void TdsEndpointTest::serverErrorsKeepTheConnection()
{
    QVERIFY(startEndpoint(QStringLiteral("korean")));
    // A missing table, a missing column and a syntax error: three kinds of server error.
    const QString failing[] = {QStringLiteral("SELECT * FROM NO_SUCH_TABLE"),
                               QStringLiteral("SELECT NO_SUCH_COLUMN FROM MK_DAYMAKE"), QStringLiteral("SELEC 1")};
    for (const QString &sql : failing) {
        QCOMPARE(firstColumn(sql), QStringLiteral("<failed>"));
        // The failing SQL is printed as the message if the connection closed after it.
        QVERIFY2(connector_->Connection()->isOpen(), qPrintable(sql));
    }
    // GETDATE() comes back as a date-time the clock can read.
    const QDateTime now = QDateTime::fromString(firstColumn(QStringLiteral(" SELECT GETDATE() ")),
                                                QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QVERIFY(now.isValid());
    // With no clock set, the endpoint answers with a time within two minutes of the machine's own.
    QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120);
}

void TdsEndpointTest::transactionsCommitAndRollBack()
{
    QVERIFY(startEndpoint(QStringLiteral("korean")));
    DbQuery query;
    query.SetConnection(connector_->Connection());
    const QString update = QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y' WHERE ROLL_NUM = 'R1'");

    QVERIFY(query.BeginTransaction());
    QVERIFY(query.ExecuteStatement(update));
    // R1 is the only row, so the UPDATE changes one.
    QCOMPARE(query.RowsAffected(), 1);
    QVERIFY(query.RollbackTransaction());
    // firstColumn opens a second DbQuery on the same connection and sees the rolled-back value.
    QCOMPARE(firstColumn(QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE")), QStringLiteral("N"));

    QVERIFY(query.BeginTransaction());
    QVERIFY(query.ExecuteStatement(update));
    QVERIFY(query.CommitTransaction());
    // Read back from the file itself: the commit reached the store.
    QSqlDatabase db = QSqlDatabase::database(store_, false);
    QString error;
    // Reads through the direct SQLite connection, not through the endpoint.
    QCOMPARE(firstRowText(db, QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE"), &error), QStringLiteral("Y"));
    // Autocommit again: a statement after the transaction is stored at once.
    QVERIFY(query.ExecuteStatement(QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'M'")));
    QCOMPARE(firstRowText(db, QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE"), &error), QStringLiteral("M"));
}

void TdsEndpointTest::rowCountsAfterNoCount()
{
    // SQL Server keeps SET NOCOUNT ON for the session; the statements after one that sets it
    // still learn how many rows they changed.
    QVERIFY(startEndpoint(QStringLiteral("korean")));
    DbQuery query;
    query.SetConnection(connector_->Connection());
    // CR LF separates the SET from the UPDATE in one batch; every row becomes 'Y'.
    QVERIFY(query.ExecuteStatement(QStringLiteral("SET NOCOUNT ON\r\nUPDATE MK_DAYMAKE SET CHK_STATUS = 'Y'")));
    QVERIFY(query.ExecuteStatement(QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'N' WHERE CHK_STATUS = 'Y'")));
    // One row went from 'Y' to 'N', so the count is 1 even though NOCOUNT was set earlier in the
    // session.
    QCOMPARE(query.RowsAffected(), 1);
    QVERIFY(query.ExecuteStatement(QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'N' WHERE CHK_STATUS = 'Y'")));
    // The same UPDATE now matches nothing, and 0 shows the count is fresh rather than left over
    // from the last statement.
    QCOMPARE(query.RowsAffected(), 0);
}

void TdsEndpointTest::textComparedAsTheCollation_data()
{
    // Both collations a mill's database may have are case-insensitive, and SQL Server compares
    // varchar with trailing blanks ignored: a code another program padded, or typed in another
    // case, is the same code.
    QTest::addColumn<QString>("collation");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");
    // Every case below runs once for each collation.
    for (const char *collation : {"korean", "latin1"}) {
        const QString c = QString::fromLatin1(collation);
        // The stored key is 'R1'; 'r1' finds it only if case is ignored.
        QTest::addRow("%s: other case", collation)
            << c << "SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'r1'" << "N";
        QTest::addRow("%s: trailing blanks", collation)
            << c << "SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1   '" << "N";
        // Compared as the collation, 'R1' equals 'r1 ', so no row is unequal and the count is 0.
        QTest::addRow("%s: not equal ignores them too", collation)
            << c << "SELECT COUNT(*) FROM MK_DAYMAKE WHERE ROLL_NUM <> 'r1 '" << "0";
        // The test function adds a check row keyed 'r1 ' with G_BS 7. It joins with the 'R1' roll
        // only if case and trailing blanks are both ignored.
        QTest::addRow("%s: join on a padded, lower-case key", collation)
            << c << "SELECT B.G_BS FROM MK_DAYMAKE A, MK_CHECK B WHERE A.ROLL_NUM = B.ROLL_NUM AND B.G_BS = 7" << "7";
        // The user row with EMP_CODE 'r1', inserted by the test function, matches roll 'R1'.
        QTest::addRow("%s: outer join", collation)
            << c << "SELECT B.EMP_CODE FROM MK_DAYMAKE A LEFT OUTER JOIN TCFUSER B ON B.EMP_CODE = A.ROLL_NUM" << "r1";
        // Team 9 holds 'B' and 'a'. Ignoring case puts 'a' first, whereas comparing code values
        // would put 'B' (0x42) before 'a' (0x61).
        QTest::addRow("%s: order", collation)
            << c << "SELECT EMP_CODE FROM TCFUSER WHERE TEAM_CODE = '9' ORDER BY EMP_CODE" << "a";
        QTest::addRow("%s: order, descending", collation)
            << c << "SELECT EMP_CODE FROM TCFUSER WHERE TEAM_CODE = '9' ORDER BY EMP_CODE DESC" << "B";
        // 'R1' and 'r1 ' fall into one group, so the outer count is 1.
        QTest::addRow("%s: groups", collation)
            << c << "SELECT COUNT(*) FROM (SELECT ROLL_NUM FROM MK_CHECK GROUP BY ROLL_NUM) X" << "1";
    }
}

void TdsEndpointTest::textComparedAsTheCollation()
{
    QFETCH(QString, collation);
    QFETCH(QString, select);
    QFETCH(QString, expected);
    QSqlDatabase db = QSqlDatabase::database(store_, false);
    QString error;
    // These rows go straight into the file before the endpoint starts, so the endpoint finds them
    // already there.
    QVERIFY2(runSqlText(db,
                        QStringLiteral("INSERT INTO MK_CHECK (ROLL_NUM, G_BS) VALUES ('r1 ', 7);"
                                       "INSERT INTO TCFUSER (TEAM_CODE, EMP_CODE) VALUES ('9', 'B'), ('9', 'a'), "
                                       "('8', 'r1');"),
                        &error),
             qPrintable(error));
    QVERIFY(startEndpoint(collation));
    QCOMPARE(firstColumn(select), expected);
}

void TdsEndpointTest::batchesRunAsSqlServerRunsThem_data()
{
    QTest::addColumn<QString>("batch");
    // Read with firstColumn() after the batch has run through the same connection.
    QTest::addColumn<QString>("select");  // read through the endpoint afterwards
    QTest::addColumn<QString>("expected");
    QTest::newRow("SET options, then the statement")
        << "SET NOCOUNT ON\r\nSET LOCK_TIMEOUT 5000\r\nUPDATE MK_DAYMAKE SET CHK_STATUS = 'Y'"
        << "SELECT CHK_STATUS FROM MK_DAYMAKE" << "Y";
    QTest::newRow("two statements without a separator")
        << "UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y' UPDATE MK_DAYMAKE SET NOTE = 'two'"
        << "SELECT CHK_STATUS + NOTE FROM MK_DAYMAKE" << "Ytwo";
    QTest::newRow("two statements with semicolons")
        << "UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y'; UPDATE MK_DAYMAKE SET NOTE = 'two';"
        << "SELECT CHK_STATUS + NOTE FROM MK_DAYMAKE" << "Ytwo";
    QTest::newRow("a Unicode literal") << "UPDATE MK_DAYMAKE SET NOTE = N'합본'"
                                       << "SELECT NOTE FROM MK_DAYMAKE WHERE NOTE = N'합본'" << "합본";
    QTest::newRow("string + joins text") << "UPDATE MK_DAYMAKE SET NOTE = 'R' + '-' + ROLL_NUM"
                                         << "SELECT '[' + NOTE + ']' FROM MK_DAYMAKE"
                                         << "[R-R1]";
    // Besides the seed user, TCFUSER now holds A1 and A2; TOP 2 keeps two of the three rows.
    QTest::newRow("TOP n") << "INSERT INTO TCFUSER (TEAM_CODE, EMP_CODE) VALUES ('9', 'A1'), ('9', 'A2')"
                           << "SELECT COUNT(*) FROM (SELECT TOP 2 EMP_CODE FROM TCFUSER ORDER BY EMP_CODE) X"
                           << "2";
    // Ordered by EMP_CODE, '20510001' sorts before 'A1' because a digit comes before a letter, so
    // the subquery picks the seed user.
    QTest::newRow("TOP (n) in a subquery")
        << "INSERT INTO TCFUSER (TEAM_CODE, EMP_CODE) VALUES ('9', 'A1')"
        << "SELECT EMP_CODE FROM TCFUSER WHERE EMP_CODE = (SELECT TOP (1) EMP_CODE FROM TCFUSER ORDER BY EMP_CODE)"
        << "20510001";
    // Stored as decimal(18,2), 0.285 becomes 0.29 and 2.675 becomes 2.68, so the sum is 2.97. A
    // binary double holding 2.675 would round to 2.67 instead.
    QTest::newRow("a weight of three decimals is rounded as decimal(18,2) stores it")
        << "UPDATE MK_DAYMAKE SET WEIGHT = 0.285, BAD_KG = 2.675" << "SELECT WEIGHT + BAD_KG FROM MK_DAYMAKE"
        << "2.97";
    // SELECT 1 changes nothing; only the clock set in the test function matters for this row.
    QTest::newRow("the server clock to the millisecond") << "SELECT 1" << "SELECT GETDATE()"
                                                         << "2026-12-10 09:00:00.123";
}

void TdsEndpointTest::batchesRunAsSqlServerRunsThem()
{
    QFETCH(QString, batch);
    QFETCH(QString, select);
    QFETCH(QString, expected);
    QVERIFY(startEndpoint(QStringLiteral("korean")));
    // An empty reply from control() means the endpoint accepted the command. The clock is set for
    // every row, but only the GETDATE() row reads it.
    QCOMPARE(endpoint_->control(QStringLiteral("clock 2026-12-10 09:00:00.123")), QString());
    DbQuery query;
    query.SetConnection(connector_->Connection());
    QVERIFY(query.ExecuteStatement(batch));
    QCOMPARE(firstColumn(select), expected);
}

void TdsEndpointTest::requestsOfStatementsAndTransactions()
{
    // Over a distant link every request is a round trip: a statement costs its own, a transaction
    // its commit or rollback (its begin goes with its first statement); turning the row counts back on after SET
    // NOCOUNT ON costs one only before a statement whose count is read, and none when the next statement sets NOCOUNT
    // itself, nor before a counted UPDATE, which reads @@ROWCOUNT.
    QVERIFY(startEndpoint(QStringLiteral("korean")));
    DbQuery query;
    query.SetConnection(connector_->Connection());
    // Counts the requests the endpoint has seen on the first connection, the one the connector
    // opened.
    auto requests = [this] { return endpoint_->firstConnectionRequests(); };
    const QString noCountUpdate = QStringLiteral("SET NOCOUNT ON\r\nUPDATE MK_DAYMAKE SET CHK_STATUS = 'Y'");
    const QString select = QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE");
    const QString counted = QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'N' WHERE CHK_STATUS = 'Y'");

    int before = requests();
    QVERIFY(query.ExecuteStatement(noCountUpdate));
    QVERIFY(query.ExecuteStatement(noCountUpdate));
    QVERIFY(query.OpenQuery(select));
    // Three requests in all. The second batch sets NOCOUNT itself, and the SELECT's count is never
    // read, so the counts are never turned back on here.
    QCOMPARE(requests() - before, 3);

    before = requests();
    QVERIFY(query.ExecuteStatement(counted));
    QCOMPARE(query.RowsAffected(), 1);
    QCOMPARE(requests() - before, 2); // the counts turned back on, then the statement

    // Before this loop the counted UPDATE turned every row back to 'N', so inside it the UPDATE
    // matches nothing; only the number of requests is checked.
    for (bool commit : {true, false}) {
        before = requests();
        QVERIFY(query.BeginTransaction());
        QVERIFY(query.ExecuteStatement(counted));
        QVERIFY(commit ? query.CommitTransaction() : query.RollbackTransaction());
        QCOMPARE(requests() - before, 2);
    }

    // A counted UPDATE reads its batch to the end: no cancel follows it.
    QVERIFY(query.ExecuteStatement(noCountUpdate));
    before = requests();
    QVERIFY(query.ExecuteCounted(counted));
    QCOMPARE(query.RowsAffected(), 1);
    QCOMPARE(requests() - before, 1);
}

void TdsEndpointTest::latencyHoldsEveryAnswer()
{
    // A distant server played here: no answer leaves before the latency has passed.
    QVERIFY(startEndpoint(QStringLiteral("korean")));
    // Every answer from the endpoint is now held back by at least 150 ms.
    QCOMPARE(endpoint_->control(QStringLiteral("latency 150")), QString());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(firstColumn(QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE")), QStringLiteral("N"));
    // The elapsed milliseconds are printed when the answer came too soon.
    QVERIFY2(clock.elapsed() >= 150, qPrintable(QString::number(clock.elapsed())));
    // A negative latency is refused with this exact text rather than the empty reply.
    QCOMPARE(endpoint_->control(QStringLiteral("latency -1")),
             QStringLiteral("error: the latency is a whole number of milliseconds"));
}

void TdsEndpointTest::ownRowCountWhateverTheServerCounts_data()
{
    QTest::addColumn<QString>("triggerRows");
    QTest::addColumn<bool>("noCountAtLogin");
    QTest::addColumn<int>("matched");
    // 4 trigger settings times 2 login options times 2 match outcomes make 16 rows. "off" and the
    // counts 0, 1 and 3 are passed to the endpoint as given.
    for (const char *trigger : {"off", "0", "1", "3"}) {
        for (bool noCount : {false, true}) {
            for (int matched : {0, 1}) {
                QTest::addRow("trigger %s, nocount %s, matched %d", trigger, noCount ? "on" : "off", matched)
                    << QString::fromLatin1(trigger) << noCount << matched;
            }
        }
    }
}

void TdsEndpointTest::ownRowCountWhateverTheServerCounts()
{
    // A trigger of the mill counts its own statement's rows ahead of the UPDATE's, also when
    // the UPDATE matched nothing; a server's "user options" may turn every count off. The
    // counted statement still learns how many rows it changed itself.
    QFETCH(QString, triggerRows);
    QFETCH(bool, noCountAtLogin);
    QFETCH(int, matched);
    QVERIFY(startEndpoint(QStringLiteral("korean")));
    // Sets what a trigger on MK_DAYMAKE reports for its own statement.
    QCOMPARE(endpoint_->control(QStringLiteral("trigger-rows MK_DAYMAKE ") + triggerRows), QString());
    QCOMPARE(endpoint_->control(noCountAtLogin ? QStringLiteral("nocount-at-login on")
                                               : QStringLiteral("nocount-at-login off")),
             QString());
    // Called again once the login option is set, and it must succeed.
    QVERIFY(connector_->Connect());
    DbQuery query;
    query.SetConnection(connector_->Connection());
    // R1 is the seeded roll; R9 matches no row.
    const QString roll = matched == 1 ? QStringLiteral("R1") : QStringLiteral("R9");
    QVERIFY(query.BeginTransaction());
    QVERIFY(query.ExecuteCounted(
        QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y'\r\nWHERE ROLL_NUM = '%1'").arg(roll)));
    // Expects the UPDATE's own count. With the trigger at 3 and nothing matched, for example, the
    // result must still be 0.
    QCOMPARE(query.RowsAffected(), matched);
    QVERIFY(query.CommitTransaction());
}

QTEST_GUILESS_MAIN(TdsEndpointTest)
#include "tds_endpoint_test.moc"
