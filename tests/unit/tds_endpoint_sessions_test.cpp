// Two clients of the test TDS endpoint at once, through ODBC and FreeTDS as the station: an open
// transaction holds only the rows it wrote or read under UPDLOCK, HOLDLOCK, and another session
// waits on those rows, and only on those, until the commit or the rollback, as under SQL Server's
// READ COMMITTED.

#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "support/served_database.h"
#include "support/tds_endpoint_process.h"

#include <QTest>
#include <future>
#include <thread>

namespace {

// How long a held statement is seen to wait before the holder ends; well below FreeTDS's
// statement timeout, which it would otherwise meet.
constexpr int kHeldMillis = 1500;
// How long a statement that is not held may take to come back, login included, on a slow machine.
constexpr int kFreeMillis = 8000;

const QString kCheckKey = QStringLiteral("JOB_DATE = '2026/12/08' AND CHECK_DATE = '2026/12/10'");

// Runs one statement on a connection of its own: the first column of a query's first row,
// "<done>" for a statement that is no query, "<failed>" when it fails.
QString runAlone(const TdsEndpointProcess &endpoint, const QString &sql)
{
    const std::unique_ptr<DbConnector> connector = endpoint.connector();
    if (!connector->Connect())
        return QStringLiteral("<no login>");
    DbQuery query;
    query.SetConnection(connector->Connection());
    if (!sql.startsWith(QLatin1String("SELECT")))
        return query.ExecuteStatement(sql) ? QStringLiteral("<done>") : QStringLiteral("<failed>");
    if (!query.OpenQuery(sql))
        return QStringLiteral("<failed>");
    return query.IsEof() ? QStringLiteral("<none>") : query.ColumnText(0);
}

} // namespace

class TdsEndpointSessionsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openTransactionHoldsItsRows_data();
    void openTransactionHoldsItsRows();
    void queriesRunSideBySide();

private:
    std::unique_ptr<ServedDatabase> served_;
};

void TdsEndpointSessionsTest::init()
{
    served_ = std::make_unique<ServedDatabase>();
    const QString error =
        served_->start(QStringLiteral("INSERT INTO MK_DAYMAKE (ROLL_NUM, CHK_STATUS) VALUES ('R1', 'N'), ('R2', 'N');"
                                      "INSERT INTO MK_CHECK (ROLL_NUM, JOB_DATE, CHECK_DATE, CHECKER) "
                                      "VALUES ('R1', '2026/12/08', '2026/12/10', 'KIM');"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TdsEndpointSessionsTest::cleanup()
{
    served_.reset();
}

void TdsEndpointSessionsTest::openTransactionHoldsItsRows_data()
{
    QTest::addColumn<QString>("holder");    // run inside the first session's open transaction
    QTest::addColumn<QString>("other");     // run by a second session meanwhile
    QTest::addColumn<bool>("held");         // whether the second waits for the first to end
    QTest::addColumn<bool>("commit");       // how the first ends
    QTest::addColumn<QString>("answer");    // what the second gets
    QTest::addColumn<QString>("afterward");  // R1's status once both are done

    const QString updateR1 = QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y' WHERE ROLL_NUM = 'R1'");
    const QString readR1 = QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1'");
    const QString lockR1 =
        QStringLiteral("SELECT CHECKER FROM MK_CHECK WITH (UPDLOCK, HOLDLOCK) WHERE ROLL_NUM = 'R1' AND ") + kCheckKey;
    const QString lockR9 =
        QStringLiteral("SELECT CHECKER FROM MK_CHECK WITH (UPDLOCK, HOLDLOCK) WHERE ROLL_NUM = 'R9' AND ") + kCheckKey;

    QTest::newRow("a reader waits for the commit of an update") << updateR1 << readR1 << true << true << "Y" << "Y";
    QTest::newRow("a reader waits for the rollback and reads the old value")
        << updateR1 << readR1 << true << false << "N" << "N";
    QTest::newRow("a reader of another row does not wait")
        << updateR1 << QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R2'") << false << true << "N"
        << "Y";
    QTest::newRow("a writer of the same row waits")
        << updateR1 << QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'M' WHERE ROLL_NUM = 'R1'") << true << true
        << "<done>" << "M";
    QTest::newRow("a writer after SET NOCOUNT ON waits, as the station's status statement")
        << updateR1 << QStringLiteral("SET NOCOUNT ON UPDATE MK_DAYMAKE SET CHK_STATUS = 'M' WHERE ROLL_NUM = 'R1'")
        << true << true << "<done>" << "M";
    QTest::newRow("a writer of another row does not wait")
        << updateR1 << QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'M' WHERE ROLL_NUM = 'R2'") << false << false
        << "<done>" << "N";
    QTest::newRow("a locking read waits for a locking read") << lockR1 << lockR1 << true << true << "KIM" << "N";
    QTest::newRow("a plain read passes a locking read")
        << lockR1 << QStringLiteral("SELECT CHECKER FROM MK_CHECK WHERE ROLL_NUM = 'R1' AND ") + kCheckKey << false
        << true << "KIM" << "N";
    QTest::newRow("an insert waits where a locking read found no row")
        << lockR9
        << QStringLiteral("INSERT INTO MK_CHECK (ROLL_NUM, JOB_DATE, CHECK_DATE, CHECKER) "
                          "VALUES ('R9', '2026/12/08', '2026/12/10', 'PARK')")
        << true << true << "<done>" << "N";
    QTest::newRow("an insert of another roll does not wait")
        << lockR9
        << QStringLiteral("INSERT INTO MK_CHECK (ROLL_NUM, JOB_DATE, CHECK_DATE, CHECKER) "
                          "VALUES ('R8', '2026/12/08', '2026/12/10', 'PARK')")
        << false << true << "<done>" << "N";
}

void TdsEndpointSessionsTest::openTransactionHoldsItsRows()
{
    QFETCH(QString, holder);
    QFETCH(QString, other);
    QFETCH(bool, held);
    QFETCH(bool, commit);
    QFETCH(QString, answer);
    QFETCH(QString, afterward);

    const std::unique_ptr<DbConnector> first = served_->connector();
    QVERIFY(first->Connect());
    DbQuery query;
    query.SetConnection(first->Connection());
    QVERIFY(query.BeginTransaction());
    if (holder.startsWith(QLatin1String("SELECT"))) {
        QVERIFY(query.OpenQuery(holder));
        query.CloseQuery();
    } else {
        QVERIFY(query.ExecuteStatement(holder));
    }

    std::future<QString> second = std::async(std::launch::async, [&] { return runAlone(served_->endpoint(), other); });
    const auto waited = std::chrono::milliseconds(held ? kHeldMillis : kFreeMillis);
    const bool done = second.wait_for(waited) == std::future_status::ready;
    QCOMPARE(done, !held);
    QVERIFY(commit ? query.CommitTransaction() : query.RollbackTransaction());
    QCOMPARE(second.get(), answer);
    QCOMPARE(runAlone(served_->endpoint(), QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = 'R1'")),
             afterward);
}

void TdsEndpointSessionsTest::queriesRunSideBySide()
{
    // A session that waits (here on WAITFOR, as behind a long query) holds up no other session:
    // another logs in and reads while it still waits.
    std::future<QString> slow = std::async(std::launch::async, [&] {
        return runAlone(served_->endpoint(), QStringLiteral("WAITFOR DELAY '00:00:06'"));
    });
    QTest::qWait(500);
    QCOMPARE(runAlone(served_->endpoint(), QStringLiteral("SELECT 1")), QStringLiteral("1"));
    QVERIFY(slow.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    QCOMPARE(slow.get(), QStringLiteral("<done>"));
}

QTEST_GUILESS_MAIN(TdsEndpointSessionsTest)
#include "tds_endpoint_sessions_test.moc"
