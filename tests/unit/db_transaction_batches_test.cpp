// A transaction over the test TDS endpoint sends its BEGIN TRANSACTION in the batch of its first
// statement: one request fewer, the statement's rows still inside the transaction, and a first
// batch that fails leaves no transaction open behind the rollback.

#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "db/db_transaction.h"
#include "support/served_database.h"
#include "support/tds_endpoint_process.h"

#include <QTest>

namespace {

const QString kLockedRead =
    QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE WITH (UPDLOCK, HOLDLOCK) WHERE ROLL_NUM = 'R1'");
const QString kWrite = QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y' WHERE ROLL_NUM = 'R1'");
const QString kNote = QStringLiteral("UPDATE MK_DAYMAKE SET NOTE = 'second' WHERE ROLL_NUM = 'R1'");
const QString kStatus = QStringLiteral("SELECT CHK_STATUS + ISNULL(NOTE, '') FROM MK_DAYMAKE");

// How a transaction's first step runs its statement.
enum class Step { Query, Statement, Counted };

bool runStep(DbQuery &query, Step step, const QString &sql)
{
    switch (step) {
    case Step::Query:
        return query.OpenQuery(sql);
    case Step::Statement:
        return query.ExecuteStatement(sql);
    case Step::Counted:
        return query.ExecuteCounted(sql);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Step)

class DbTransactionBatchesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void beginRidesWithTheFirstStatement_data();
    void beginRidesWithTheFirstStatement();
    void laterFailureUndoesTheFirstWrite_data();
    void laterFailureUndoesTheFirstWrite();
    void failedFirstBatchLeavesNoTransaction_data();
    void failedFirstBatchLeavesNoTransaction();
    void transactionWithoutStatements();

private:
    QString read(const QString &select);

    std::unique_ptr<ServedDatabase> served_;
    std::unique_ptr<DbConnector> connector_;
    DbQuery query_;
};

void DbTransactionBatchesTest::init()
{
    served_ = std::make_unique<ServedDatabase>();
    const QString error =
        served_->start(QStringLiteral("INSERT INTO MK_DAYMAKE (ROLL_NUM, CHK_STATUS) VALUES ('R1', 'N')"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    connector_ = served_->connector();
    QVERIFY(connector_->Connect());
    QCOMPARE(connector_->Connection()->backend(), DbConnection::Backend::SqlServer);
    query_.SetConnection(connector_->Connection());
}

void DbTransactionBatchesTest::cleanup()
{
    query_.SetConnection(nullptr);
    connector_.reset();
    served_.reset();
}

QString DbTransactionBatchesTest::read(const QString &select)
{
    DbQuery query;
    query.SetConnection(connector_->Connection());
    if (!query.OpenQuery(select))
        return QStringLiteral("<failed>");
    return query.IsEof() ? QStringLiteral("<none>") : query.ColumnText(0);
}

void DbTransactionBatchesTest::beginRidesWithTheFirstStatement_data()
{
    QTest::addColumn<Step>("first");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("row");  // the first statement's row; "" for a write
    QTest::newRow("a locked read") << Step::Query << kLockedRead << "N";
    QTest::newRow("a statement") << Step::Statement << kWrite << "";
    QTest::newRow("a counted statement") << Step::Counted << kWrite << "";
}

void DbTransactionBatchesTest::beginRidesWithTheFirstStatement()
{
    QFETCH(Step, first);
    QFETCH(QString, sql);
    QFETCH(QString, row);
    QStringList seen;
    connector_->Connection()->setStatementObserver([&seen](const QString &s) { seen << s; });
    const int before = served_->endpoint().firstConnectionRequests();
    {
        DbTransaction transaction(query_);
        QVERIFY(transaction.begun());
        QCOMPARE(served_->endpoint().firstConnectionRequests() - before, 0);
        QVERIFY(runStep(query_, first, sql));
        // The begin's own answer is not taken for the statement's: its row, its count.
        if (!row.isEmpty())
            QCOMPARE(query_.ColumnText(0), row);
        else
            QCOMPARE(query_.RowsAffected(), 1);
        QCOMPARE(read(QStringLiteral("SELECT @@TRANCOUNT")), QStringLiteral("1"));
        QVERIFY(query_.ExecuteStatement(kNote));
        QVERIFY(transaction.commit());
    }
    // Begin and first statement, the @@TRANCOUNT read, the second statement, the commit.
    QCOMPARE(served_->endpoint().firstConnectionRequests() - before, 4);
    // The observer sees the statements as written, without the begin.
    QCOMPARE(seen.size(), 3);
    QVERIFY2(seen[0].startsWith(sql), qPrintable(seen[0]));
    QVERIFY2(!seen[0].contains(QLatin1String("BEGIN")), qPrintable(seen[0]));
    QCOMPARE(seen.mid(1), QStringList({QStringLiteral("SELECT @@TRANCOUNT"), kNote}));
    QCOMPARE(read(QStringLiteral("SELECT @@TRANCOUNT")), QStringLiteral("0"));
    QCOMPARE(read(kStatus), row.isEmpty() ? QStringLiteral("Ysecond") : QStringLiteral("Nsecond"));
}

void DbTransactionBatchesTest::laterFailureUndoesTheFirstWrite_data()
{
    QTest::addColumn<Step>("first");
    QTest::newRow("a statement") << Step::Statement;
    QTest::newRow("a counted statement") << Step::Counted;
    QTest::newRow("a write sent as a query") << Step::Query;
}

void DbTransactionBatchesTest::laterFailureUndoesTheFirstWrite()
{
    // The first write went out with the begin; the second step fails on the server, the scope
    // ends without a commit, and the first write is undone with the rest.
    QFETCH(Step, first);
    {
        DbTransaction transaction(query_);
        QVERIFY(transaction.begun());
        QVERIFY(runStep(query_, first, kWrite));
        QVERIFY(!query_.ExecuteStatement(QStringLiteral("UPDATE MK_DAYMAKE SET NO_SUCH_COLUMN = 1")));
    }
    QCOMPARE(read(kStatus), QStringLiteral("N"));
    QCOMPARE(read(QStringLiteral("SELECT @@TRANCOUNT")), QStringLiteral("0"));
}

void DbTransactionBatchesTest::failedFirstBatchLeavesNoTransaction_data()
{
    // Whether the begin ran is not known to the station: the server refuses a batch that does
    // not compile whole (the begin never ran), and runs the begin before a statement that fails
    // as it runs (an unknown column is found only then).
    QTest::addColumn<QString>("failing");
    QTest::newRow("not compiled: the begin never ran") << "UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y' WHERE";
    QTest::newRow("failed as it ran: the begin ran") << "UPDATE MK_DAYMAKE SET NO_SUCH_COLUMN = 1";
}

void DbTransactionBatchesTest::failedFirstBatchLeavesNoTransaction()
{
    QFETCH(QString, failing);
    {
        DbTransaction transaction(query_);
        QVERIFY(transaction.begun());
        QVERIFY(!query_.ExecuteStatement(failing));
    }
    QVERIFY(connector_->Connection()->isOpen());
    QCOMPARE(read(QStringLiteral("SELECT @@TRANCOUNT")), QStringLiteral("0"));

    // The next save goes through whole, and nothing of it waits behind a transaction left open.
    {
        DbTransaction transaction(query_);
        QVERIFY(query_.OpenQuery(kLockedRead));
        QCOMPARE(query_.ColumnText(0), QStringLiteral("N"));
        QVERIFY(query_.ExecuteStatement(kWrite));
        QVERIFY(transaction.commit());
    }
    QCOMPARE(read(QStringLiteral("SELECT @@TRANCOUNT")), QStringLiteral("0"));
    QCOMPARE(served_->storeValue(QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE")), QStringLiteral("Y"));
}

void DbTransactionBatchesTest::transactionWithoutStatements()
{
    // A rollback of nothing sends nothing; a commit of nothing sends its begin with it.
    int before = served_->endpoint().firstConnectionRequests();
    QVERIFY(query_.BeginTransaction());
    QVERIFY(query_.RollbackTransaction());
    QCOMPARE(served_->endpoint().firstConnectionRequests() - before, 0);

    before = served_->endpoint().firstConnectionRequests();
    QVERIFY(query_.BeginTransaction());
    QVERIFY(query_.CommitTransaction());
    QCOMPARE(served_->endpoint().firstConnectionRequests() - before, 1);
    QCOMPARE(read(QStringLiteral("SELECT @@TRANCOUNT")), QStringLiteral("0"));
}

QTEST_MAIN(DbTransactionBatchesTest)
#include "db_transaction_batches_test.moc"
