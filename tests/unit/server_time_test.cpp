/*
 * Checks GetServerTime against an embedded SQLite database reached through a DbConnector. init
 * makes a fresh database in a temporary folder and connects to it before each test, and cleanup
 * drops the connector before the folder. The tests fix the connection's clock and compare the text
 * answered and the statement sent. They also check that a failed query answers empty text, that no
 * connector answers no value at all, and that a query already open on the same connection keeps
 * its rows and position.
 */
#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "db/embedded_schema.h"
#include "db/server_time.h"

#include <QTemporaryDir>
#include <QTest>

class ServerTimeTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answersTheDatabaseClock();
    void queryFailureGivesEmptyTextQuietly_data();
    void queryFailureGivesEmptyTextQuietly();
    void missingConnectorAnswersNothing();
    void leavesTheWindowQueryAlone();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<DbConnector> connector_;
};

void ServerTimeTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(createEmbeddedDatabase(dir_->filePath(QStringLiteral("production.db"))));
    connector_ = std::make_unique<DbConnector>(dir_->path());
    connector_->Server = QStringLiteral("sqlite");
    connector_->Database = QStringLiteral("production.db");
    QVERIFY(connector_->Connect());
}

void ServerTimeTest::cleanup()
{
    // The connector goes first, while the folder holding its database still exists.
    connector_.reset();
    dir_.reset();
}

void ServerTimeTest::answersTheDatabaseClock()
{
    QStringList sent;
    connector_->Connection()->setStatementObserver([&sent](const QString &sql) { sent << sql; });
    connector_->Connection()->setFixedClock(QDateTime(QDate(2026, 12, 10), QTime(5, 59, 59)));

    // value_or turns a missing answer into visible text, so a failing compare shows it; the
    // clock's seconds come back as yyyy-MM-dd HH:mm:ss with no fraction.
    QCOMPARE(GetServerTime(connector_.get()).value_or("<no connector>"), QStringLiteral("2026-12-10 05:59:59"));
    QCOMPARE(sent, QStringList({" SELECT GETDATE() "}));
}

void ServerTimeTest::queryFailureGivesEmptyTextQuietly_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("connection closed") << "closed";
    QTest::newRow("never connected") << "never";
    QTest::newRow("connect failed") << "failed";
}

void ServerTimeTest::queryFailureGivesEmptyTextQuietly()
{
    QFETCH(QString, how);
    // other shares the folder but is connected only in the failed case, where missing.db must be
    // refused.
    DbConnector other(dir_->path());
    DbConnector *connector = connector_.get();
    if (how == "closed") {
        connector_->Connection()->close();
    } else {
        connector = &other;
        if (how == "failed") {
            other.Server = QStringLiteral("sqlite");
            other.Database = QStringLiteral("missing.db");
            QVERIFY(!other.Connect());
        }
    }
    QCOMPARE(GetServerTime(connector).value_or("<no connector>"), QString());
}

// Told apart from a failed query, which answers "": the caller treats it as its own run-time error.
void ServerTimeTest::missingConnectorAnswersNothing()
{
    QVERIFY(!GetServerTime(nullptr));
}

void ServerTimeTest::leavesTheWindowQueryAlone()
{
    DbQuery window;
    window.SetConnection(connector_->Connection());
    QVERIFY(window.ExecuteStatement(
        "INSERT INTO TSL15 (CODE, SNAME) VALUES ('C1', 'one'), ('C2', 'two'), ('C3', 'three')"));
    QVERIFY(window.OpenQuery("SELECT CODE, SNAME FROM TSL15 ORDER BY CODE"));
    // Opening puts the query on C1; one step leaves it on C2, the row checked after the clock is
    // read twice.
    window.MoveNext();

    connector_->Connection()->setFixedClock(QDateTime(QDate(2026, 12, 10), QTime(14, 0)));
    QCOMPARE(GetServerTime(connector_.get()).value_or("<no connector>"), QStringLiteral("2026-12-10 14:00:00"));
    QCOMPARE(GetServerTime(connector_.get()).value_or("<no connector>"), QStringLiteral("2026-12-10 14:00:00"));

    QCOMPARE(window.RecordCount(), 3);
    QVERIFY(!window.IsEof());
    QCOMPARE(window.ColumnText(0), QStringLiteral("C2"));
    window.MoveNext();
    QCOMPARE(window.ColumnText(1), QStringLiteral("three"));
}

QTEST_GUILESS_MAIN(ServerTimeTest)
#include "server_time_test.moc"
