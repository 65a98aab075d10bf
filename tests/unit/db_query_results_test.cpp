// SELECTs read ahead and then opened one after another, on the embedded file and over the test
// TDS endpoint, where they go as one batch in one round trip.

#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/db_faults.h"
#include "db/db_query.h"
#include "db/db_read_ahead.h"
#include "db/embedded_schema.h"
#include "support/sql_script.h"
#include "support/tds_endpoint_process.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kStoreConnection = QStringLiteral("query-results-store");
const QString kStatus = QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1'");
const QString kRolls = QStringLiteral("SELECT ROLL_NUM, NOTE FROM MK_DAYMAKE ORDER BY ROLL_NUM");
const QString kNone = QStringLiteral("SELECT ROLL_NUM FROM MK_DAYMAKE WHERE ROLL_NUM = 'NONE'");
const QString kFailing = QStringLiteral("SELECT NO_SUCH_COLUMN FROM MK_DAYMAKE");

// Fails every query whose text holds a word.
class FailingText : public DbFaults {
public:
    explicit FailingText(QString word) : word_(std::move(word)) {}
    bool fails(DbOperation operation, const QString &sql) override
    {
        return operation == DbOperation::OpenQuery && sql.contains(word_);
    }

private:
    QString word_;
};

// The open result's rows as "a|b" joined by ","; "<eof>" when there are none.
QString rowsText(DbQuery &query)
{
    QStringList rows;
    for (query.MoveFirst(); !query.IsEof(); query.MoveNext())
        rows << query.ColumnText(0) + QLatin1Char('|') + query.ColumnText(1);
    return rows.isEmpty() ? QStringLiteral("<eof>") : rows.join(QLatin1Char(','));
}

} // namespace

class DbQueryResultsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void resultsInOrder_data();
    void resultsInOrder();
    void oneRoundTripOverTheWire();
    void nothingStaleIsTaken();
    void injectedFaultsHoldAtTheOpening_data();
    void injectedFaultsHoldAtTheOpening();

private:
    bool connect(bool overTheWire, bool noCountAtLogin = false);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TdsEndpointProcess> endpoint_;
    std::unique_ptr<DbConnector> connector_;
    DbQuery query_;
};

void DbQueryResultsTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    const QString file = dir_->filePath(QStringLiteral("production.db"));
    QVERIFY(createEmbeddedDatabase(file));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kStoreConnection);
    db.setDatabaseName(file);
    QVERIFY(db.open());
    QString error;
    QVERIFY2(runSqlText(db,
                        QStringLiteral("INSERT INTO MK_DAYMAKE (ROLL_NUM, CHK_STATUS, NOTE) VALUES "
                                       "('R1', 'N', 'one'), ('R2', 'Y', NULL)"),
                        &error),
             qPrintable(error));
    db.close();
}

void DbQueryResultsTest::cleanup()
{
    query_.CloseQuery();
    query_.SetConnection(nullptr);
    connector_.reset();
    endpoint_.reset();
    QSqlDatabase::removeDatabase(kStoreConnection);
    dir_.reset();
}

bool DbQueryResultsTest::connect(bool overTheWire, bool noCountAtLogin)
{
    if (overTheWire) {
        endpoint_ = std::make_unique<TdsEndpointProcess>();
        QString error;
        if (!endpoint_->start(dir_->filePath(QStringLiteral("production.db")), &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        if (noCountAtLogin && !endpoint_->control(QStringLiteral("nocount-at-login on")).isEmpty())
            return false;
        connector_ = endpoint_->connector();
    } else {
        connector_ = std::make_unique<DbConnector>(dir_->path());
        connector_->Server = QStringLiteral("sqlite");
        connector_->Database = QStringLiteral("production.db");
    }
    if (!connector_->Connect())
        return false;
    query_.SetConnection(connector_->Connection());
    return true;
}

void DbQueryResultsTest::resultsInOrder_data()
{
    QTest::addColumn<bool>("overTheWire");
    QTest::addColumn<QStringList>("selects");
    QTest::addColumn<QStringList>("results");  // each SELECT's rows as opened; "<failed>" where it fails
    QTest::addColumn<QString>("noCount");  // the row counts turned off first: by a "statement", at "login"
    for (const bool wire : {false, true}) {
        const char *where = wire ? "over the wire" : "embedded";
        QTest::addRow("%s: two results", where)
            << wire << QStringList{kStatus, kRolls} << QStringList{"N|", "R1|one,R2|"} << "";
        QTest::addRow("%s: an empty result first", where)
            << wire << QStringList{kNone, kStatus, kRolls} << QStringList{"<eof>", "N|", "R1|one,R2|"} << "";
        QTest::addRow("%s: the second fails", where)
            << wire << QStringList{kStatus, kFailing} << QStringList{"N|", "<failed>"} << "";
        QTest::addRow("%s: the first fails, the second is still read", where)
            << wire << QStringList{kFailing, kStatus} << QStringList{"<failed>", "N|"} << "";
        // FreeTDS reports the failure on the empty result before it; asked again, it is empty.
        QTest::addRow("%s: an empty result, then a failure", where)
            << wire << QStringList{kNone, kFailing, kStatus} << QStringList{"<eof>", "<failed>", "N|"} << "";
    }
    // SQL Server's DONE of each SELECT then carries no count.
    for (const char *how : {"statement", "login"}) {
        QTest::addRow("over the wire, counts off by %s: two results", how)
            << true << QStringList{kStatus, kRolls} << QStringList{"N|", "R1|one,R2|"} << how;
        QTest::addRow("over the wire, counts off by %s: an empty result first", how)
            << true << QStringList{kNone, kStatus, kRolls} << QStringList{"<eof>", "N|", "R1|one,R2|"} << how;
        QTest::addRow("over the wire, counts off by %s: the second fails", how)
            << true << QStringList{kStatus, kFailing} << QStringList{"N|", "<failed>"} << how;
    }
}

void DbQueryResultsTest::resultsInOrder()
{
    // Read ahead or not, each query opens to what it would have opened to asked by itself.
    QFETCH(bool, overTheWire);
    QFETCH(QStringList, selects);
    QFETCH(QStringList, results);
    QFETCH(QString, noCount);
    QVERIFY(connect(overTheWire, noCount == QLatin1String("login")));
    if (noCount == QLatin1String("statement"))
        QVERIFY(query_.ExecuteStatement(QStringLiteral("SET NOCOUNT ON")));
    QStringList seen;
    connector_->Connection()->setStatementObserver([&seen](const QString &sql) { seen << sql; });

    QCOMPARE(query_.ReadAhead(selects), overTheWire);
    // Each statement sent is seen by itself, in the order written, as it goes.
    QCOMPARE(seen, overTheWire ? selects : QStringList());
    for (qsizetype i = 0; i < selects.size(); ++i) {
        const bool opened = query_.OpenQuery(selects[i]);
        QCOMPARE(opened ? rowsText(query_) : QStringLiteral("<failed>"), results[i]);
        if (!opened)
            QVERIFY(query_.IsEof());
    }
    // The connection answers the next query as before.
    QVERIFY(query_.OpenQuery(kStatus));
    QCOMPARE(query_.ColumnText(0), QStringLiteral("N"));
}

void DbQueryResultsTest::oneRoundTripOverTheWire()
{
    // One request for the batch, read to its end: no cancel follows it. Statements already ahead
    // are not sent again; opening something else drops the rest, which is then asked again.
    QVERIFY(connect(true));
    int before = endpoint_->firstConnectionRequests();
    QVERIFY(query_.ReadAhead({kStatus, kRolls, kNone}));
    QVERIFY(query_.OpenQuery(kStatus));
    QCOMPARE(rowsText(query_), QStringLiteral("N|"));
    QVERIFY(!query_.ReadAhead({kRolls, kNone}));
    QVERIFY(query_.OpenQuery(kRolls));
    QCOMPARE(rowsText(query_), QStringLiteral("R1|one,R2|"));
    QVERIFY(query_.OpenQuery(kNone));
    QCOMPARE(endpoint_->firstConnectionRequests() - before, 1);

    before = endpoint_->firstConnectionRequests();
    QVERIFY(query_.ReadAhead({kRolls, kStatus}));
    QVERIFY(query_.OpenQuery(kNone));
    QVERIFY(query_.OpenQuery(kRolls));
    QCOMPARE(rowsText(query_), QStringLiteral("R1|one,R2|"));
    QCOMPARE(endpoint_->firstConnectionRequests() - before, 3);
}

void DbQueryResultsTest::nothingStaleIsTaken()
{
    // A read ahead of a write, or left when its handler ended, is never taken for a fresh answer.
    QVERIFY(connect(true));
    QVERIFY(query_.ReadAhead({kStatus, kRolls}));
    QVERIFY(query_.ExecuteStatement(QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y' WHERE ROLL_NUM = 'R1'")));
    QVERIFY(query_.OpenQuery(kStatus));
    QCOMPARE(query_.ColumnText(0), QStringLiteral("Y"));

    {
        const DbReadAhead ahead(&query_, {kStatus, kRolls});
    }
    QVERIFY(query_.ExecuteStatement(QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'N' WHERE ROLL_NUM = 'R1'")));
    const int before = endpoint_->firstConnectionRequests();
    QVERIFY(query_.OpenQuery(kStatus));
    QCOMPARE(query_.ColumnText(0), QStringLiteral("N"));
    QCOMPARE(endpoint_->firstConnectionRequests() - before, 1);
}

void DbQueryResultsTest::injectedFaultsHoldAtTheOpening_data()
{
    QTest::addColumn<bool>("overTheWire");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("opened");  // of the two queries, which open: "10", "01"
    for (const bool wire : {false, true}) {
        const char *where = wire ? "over the wire" : "embedded";
        QTest::addRow("%s: the first", where) << wire << "CHK_STATUS" << "01";
        QTest::addRow("%s: the second", where) << wire << "NOTE" << "10";
    }
}

void DbQueryResultsTest::injectedFaultsHoldAtTheOpening()
{
    // A test's fault fails the query where it is opened, whether or not it was read ahead.
    QFETCH(bool, overTheWire);
    QFETCH(QString, failing);
    QFETCH(QString, opened);
    QVERIFY(connect(overTheWire));
    connector_->Connection()->setFaults(std::make_shared<FailingText>(failing));
    query_.ReadAhead({kStatus, kRolls});
    const bool first = query_.OpenQuery(kStatus);
    const bool second = query_.OpenQuery(kRolls);
    QCOMPARE(QString::number(first) + QString::number(second), opened);
}

QTEST_MAIN(DbQueryResultsTest)
#include "db_query_results_test.moc"
