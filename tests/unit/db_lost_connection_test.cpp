// A SQL Server connection that is lost, through the real ODBC and FreeTDS stack against the test
// TDS endpoint: no statement waits without bound, the connection logs in again by itself but not
// more often than the reconnection interval, and the clock's tick never waits for the server.

#include "app/frmfac.h"
#include "clock/shift_clock.h"
#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "kit/panel3d.h"
#include "support/served_database.h"
#include "support/station_harness.h"
#include "support/tds_endpoint_process.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

namespace {

// Far above the statement timeout and FreeTDS's wait for the cancel to be acknowledged; only a
// statement that waits for as long as the server stays silent gets near it.
constexpr int kHangBoundMillis = 60000;
// The station's waits, short as in every test that starts a station.
constexpr LinkTimeouts kTimeouts = StationHarness::kShortLinkTimeouts;
// A tick that waited for a statement on a silent server would take at least the statement
// timeout; one that waited out a login there, the login timeout (5 s), longer still.
constexpr int kTickBoundMillis = kTimeouts.statementSeconds * 1000;

const QString kServerError = QStringLiteral("서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오.\r\n\r\n"
                                            "Server not connected, please contact the administrator");

} // namespace

class DbLostConnectionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void statementsAreBounded_data();
    void statementsAreBounded();
    void reconnectsAfterTheInterval();
    void ticksNeverWaitForTheServer();

private:
    std::unique_ptr<ServedDatabase> served_;
    std::unique_ptr<DbConnector> connector_;
};

void DbLostConnectionTest::init()
{
    served_ = std::make_unique<ServedDatabase>();
    const QString error =
        served_->start(QStringLiteral("INSERT INTO MK_DAYMAKE (ROLL_NUM, CHK_STATUS) VALUES ('R1', 'N')"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    connector_ = served_->connector();
    connector_->setLinkTimeouts(kTimeouts);
}

void DbLostConnectionTest::cleanup()
{
    connector_.reset();
    served_.reset();
}

void DbLostConnectionTest::statementsAreBounded_data()
{
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("a read") << false;
    QTest::newRow("a write of a save") << true;
}

void DbLostConnectionTest::statementsAreBounded()
{
    QFETCH(bool, inTransaction);
    QVERIFY(connector_->Connect());
    DbQuery query;
    query.SetConnection(connector_->Connection());
    if (inTransaction)
        QVERIFY(query.BeginTransaction());

    // The server takes the statement and never answers, as behind a lock or a half-open link.
    QCOMPARE(served_->endpoint().control(QStringLiteral("hang")), QString());
    QElapsedTimer waited;
    waited.start();
    if (inTransaction) {
        QVERIFY(!query.ExecuteStatement(QStringLiteral("UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y'")));
        QVERIFY(!query.CommitTransaction());
        query.RollbackTransaction();
    } else {
        QVERIFY(!query.OpenQuery(QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE")));
        QVERIFY(query.IsEof());
    }
    QVERIFY2(waited.elapsed() < kHangBoundMillis, qPrintable(QString::number(waited.elapsed())));
    // The link is given up, so the next statement does not wait on it again.
    QVERIFY(!connector_->Connection()->isOpen());

    QCOMPARE(served_->endpoint().control(QStringLiteral("answer")), QString());
    QCOMPARE(served_->storeValue(QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE")), QStringLiteral("N"));
}

void DbLostConnectionTest::reconnectsAfterTheInterval()
{
    QVERIFY(connector_->Connect());
    QCOMPARE(served_->endpoint().connectionsAccepted(), 1);
    DbQuery query;
    query.SetConnection(connector_->Connection());
    const QString read = QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE");

    // The server restarts: the open link is gone, the port answers again at once.
    QCOMPARE(served_->endpoint().control(QStringLiteral("stop")), QString());
    QCOMPARE(served_->endpoint().control(QStringLiteral("start")), QString());
    QElapsedTimer sinceFailure;
    QVERIFY(!query.OpenQuery(read));
    sinceFailure.start();

    // Within the interval nothing is tried: the statements fail without a login.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!query.OpenQuery(read));
    QVERIFY(sinceFailure.elapsed() < kTimeouts.reconnectMillis);
    QCOMPARE(served_->endpoint().connectionsAccepted(), 1);

    // After it, one login and the statement runs; the next ones use the same link.
    QTest::qWait(static_cast<int>(kTimeouts.reconnectMillis - sinceFailure.elapsed()) + 200);
    QVERIFY(query.OpenQuery(read));
    QCOMPARE(query.ColumnText(0), QStringLiteral("N"));
    QVERIFY(query.OpenQuery(read));
    QCOMPARE(served_->endpoint().connectionsAccepted(), 2);
}

void DbLostConnectionTest::ticksNeverWaitForTheServer()
{
    connector_.reset();
    served_.reset();
    StationHarness h;
    h.serveThroughTdsEndpoint();
    QVERIFY2(h.ok(), qPrintable(h.setupError()));
    h.setServerClock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    QString error;
    QCOMPARE(h.start(&error), StationHarness::StartResult::Running);
    TdsEndpointProcess &endpoint = *h.endpoint();
    ShiftClock &clock = h.window()->clock();
    QCOMPARE(h.tick(), QString());
    QCOMPARE(h.window()->ui.LBLDN->text(), QStringLiteral("(Day)"));

    // Each tick asks and returns at once, whatever the server does: it falls silent on a link that
    // looks healthy (a tick that waited would hold the screen for the statement timeout and the
    // cancel), or it is away and comes back silent (a tick that logged in would wait for the login
    // timeout). A question still unanswered is not asked again.
    const auto ticksReturnAtOnce = [&] {
        for (int i = 0; i < 4; ++i) {
            QElapsedTimer tick;
            tick.start();
            clock.Timer1_Timer();
            QCoreApplication::processEvents();
            QVERIFY2(tick.elapsed() < kTickBoundMillis, qPrintable(QString::number(tick.elapsed())));
        }
        QVERIFY(clock.tickReadingPending());
    };
    QCOMPARE(endpoint.control(QStringLiteral("hang")), QString());
    ticksReturnAtOnce();
    QCOMPARE(endpoint.control(QStringLiteral("stop")), QString());
    QVERIFY(QTest::qWaitFor([&clock] { return !clock.tickReadingPending(); }, kHangBoundMillis));
    QCOMPARE(endpoint.control(QStringLiteral("start")), QString());
    QCOMPARE(endpoint.control(QStringLiteral("hang")), QString());
    QTest::qWait(kTimeouts.reconnectMillis + 200);
    ticksReturnAtOnce();
    QCOMPARE(h.messages().unseenCount(), 0);

    // A touch of the inspector may wait for one login, then reports the server.
    QCOMPARE(h.click(QStringLiteral("BTN_S(1)")), QString());
    QVERIFY(h.messages().unseenCount() > 0);
    while (const RecordedMessage *m = h.messages().takeNext())
        QCOMPARE(m->text, kServerError);

    // Answering again, the next touch after the interval works without a message, and the ticks'
    // readings come back: an idle minute later the header shows the server's new shift.
    QCOMPARE(endpoint.control(QStringLiteral("answer")), QString());
    QCOMPARE(h.click(QStringLiteral("BTNCLOSE")), QString());
    QTest::qWait(kTimeouts.reconnectMillis + 200);
    QCOMPARE(h.click(QStringLiteral("BTN_S(1)")), QString());
    QCOMPARE(h.messages().unseenCount(), 0);
    QVERIFY(h.window()->ui.SPWORKER->isVisible());
    QVERIFY(QTest::qWaitFor([&clock] { return !clock.tickReadingPending(); }, kHangBoundMillis));
    h.setServerClock(QDateTime(QDate(2024, 3, 5), QTime(15, 0)));
    QCOMPARE(h.tick(ShiftClock::kIdleLimitMillis / ShiftClock::kTickMillis), QString());
    QCOMPARE(h.window()->ui.LBLDN->text(), QStringLiteral("(Night)"));
}

QTEST_MAIN(DbLostConnectionTest)
#include "db_lost_connection_test.moc"
