// While the station waits on a distant server its window keeps painting and its timers keep
// running, yet a touch in that time starts nothing: a second touch of the save key must not send
// the save again. Keys typed meanwhile are kept and reach the focus once the wait is over. Played
// over the test endpoint with a latency on every answer.

#include "app/frmfac.h"
#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "support/station_harness.h"
#include "support/tds_endpoint_process.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kLatencyMillis = 250;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

int countContaining(const QStringList &statements, const QString &head)
{
    int count = 0;
    for (const QString &sql : statements)
        count += sql.contains(head) ? 1 : 0;
    return count;
}

} // namespace

class ScreenDuringWaitTest : public QObject {
    Q_OBJECT

private:
    // A station served through the endpoint on the registration rolls, an inspector signed in
    // and the first roll's number typed.
    static void signInOverTheWire(StationHarness &h)
    {
        h.serveThroughTdsEndpoint();
        QVERIFY2(h.ok(), qPrintable(h.setupError()));
        QString error;
        QVERIFY2(h.runSqlFile(qEnvironmentVariable("STATION_SOURCE_DIR")
                                  + QStringLiteral("/tests/scenarios/fixtures/registration_rolls.sql"),
                              &error),
                 qPrintable(error));
        h.setServerClock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        QCOMPARE(h.start(&error), StationHarness::StartResult::Running);
        QCOMPARE(h.click(QStringLiteral("BTN_S(1)")), QString());
        QCOMPARE(h.clickCell(QStringLiteral("SS2"), 2, 1), QString());
        QCOMPARE(h.type(QStringLiteral("TxtBarcode"), QStringLiteral("R261208R00001")), QString());
    }

private slots:
    void saveKeepsPaintingAndTakesNoSecondTouch();
    void keysOfAScanDuringALookupReachTheBoxAfterIt();
    void statementsAskedWhileWaitingRunInTurn();
};

void ScreenDuringWaitTest::saveKeepsPaintingAndTakesNoSecondTouch()
{
    StationHarness h;
    signInOverTheWire(h);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(h.pressKey(QStringLiteral("TxtBarcode"), Qt::Key_Return), QString());
    QCOMPARE(h.click(QStringLiteral("CMDPoor_SUB1")), QString());
    QVERIFY(h.control(QStringLiteral("SPPoor_SUB1"))->isVisible());

    QCOMPARE(h.endpoint()->control(QStringLiteral("latency %1").arg(kLatencyMillis)), QString());
    PaintCounter counter;
    h.window()->installEventFilter(&counter);
    // A second answer stands ready: a second save would ask again and go through.
    h.messages().queueAnswer(MessageBoxes::Answer::Yes);
    h.messages().queueAnswer(MessageBoxes::Answer::Yes);
    const int sentBefore = static_cast<int>(h.sentStatements().size());
    const size_t messagesBefore = h.messages().messages().size();

    // In the save: its question asked and answered, its success not yet told.
    bool firedDuringSave = false;
    int paintsBeforeSecondTouch = 0;
    QString secondTouch = QStringLiteral("not made");
    QTimer::singleShot(kLatencyMillis / 2, h.window(), [&] {
        firedDuringSave = h.messages().messages().size() == messagesBefore + 1;
        h.window()->update();
        QTest::qWait(kLatencyMillis / 5);
        paintsBeforeSecondTouch = counter.paints;
        secondTouch = h.click(QStringLiteral("SPPoor_SUB1_SAVE"));
    });
    QCOMPARE(h.click(QStringLiteral("SPPoor_SUB1_SAVE")), QString());
    h.window()->removeEventFilter(&counter);

    QVERIFY2(firedDuringSave, "the timer did not run while the save waited on the server");
    QVERIFY2(paintsBeforeSecondTouch > 0, "the window did not paint while the save waited");
    QCOMPARE(secondTouch, QString());  // the touch was made on the visible key...
    // ...and started nothing: one question, one save, one success.
    const QStringList sent = h.sentStatements().mid(sentBefore);
    QCOMPARE(countContaining(sent, QStringLiteral("INSERT INTO MK_CHECK")), 1);
    QCOMPARE(h.queryFirstRow(QStringLiteral("SELECT COUNT(*) FROM MK_CHECK WHERE ROLL_NUM = 'R261208R00001'")),
             QStringLiteral("1"));
    QCOMPARE(h.messages().queuedAnswers(), 1);
    QCOMPARE(h.messages().messages().size(), messagesBefore + 2);
    QVERIFY(h.messages().messages().back().text.startsWith(QStringLiteral("자료가 저장되었습니다")));
    QVERIFY(h.control(QStringLiteral("SPWORKER"))->isVisible());

    // The wait is over: touches work again.
    QCOMPARE(h.endpoint()->control(QStringLiteral("latency 0")), QString());
    QCOMPARE(h.clickCell(QStringLiteral("SS2"), 2, 1), QString());
    QVERIFY(h.control(QStringLiteral("SPBarcode"))->isVisible());
}

void ScreenDuringWaitTest::keysOfAScanDuringALookupReachTheBoxAfterIt()
{
    // The scanner reads the next roll while the last is still looked up, and a touch on the
    // cancel key lands in the same wait. The touch clears nothing; the keys, Enter included, go
    // into the roll-number box once the first lookup is done, and look the second roll up.
    StationHarness h;
    signInOverTheWire(h);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(h.endpoint()->control(QStringLiteral("latency %1").arg(kLatencyMillis)), QString());
    const int sentBefore = static_cast<int>(h.sentStatements().size());

    bool keysDuringLookup = false;
    QTimer::singleShot(kLatencyMillis / 2, h.window(), [&] {
        keysDuringLookup = h.station()->connector().Connection()->waiting();
        // As the window system delivers them: to the window, which hands them on.
        QWindow *window = h.window()->windowHandle();
        for (const char key : QByteArrayLiteral("R261208R00005\r"))
            QTest::keyClick(window, key);
        const QWidget *cancel = h.control(QStringLiteral("CmdBarCode_Cancel"));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, cancel->mapTo(h.window(), cancel->rect().center()));
    });
    QCOMPARE(h.pressKey(QStringLiteral("TxtBarcode"), Qt::Key_Return), QString());

    QVERIFY2(keysDuringLookup, "the keys did not come while the lookup waited on the server");
    QVERIFY(h.messages().messages().empty());
    QVERIFY(h.control(QStringLiteral("SPBarcode"))->isVisible());
    QCOMPARE(h.control<QLabel>(QStringLiteral("LBDPoor(14)"))->text(), QStringLiteral("R261208R00005"));
    QCOMPARE(h.control<QLineEdit>(QStringLiteral("TxtBarcode"))->text(), QStringLiteral("R261208R00005"));
    const QStringList sent = h.sentStatements().mid(sentBefore);
    QCOMPARE(countContaining(sent, QStringLiteral("'R261208R00001'")), 1);
    QCOMPARE(countContaining(sent, QStringLiteral("'R261208R00005'")), 1);
    QCOMPARE(h.endpoint()->control(QStringLiteral("latency 0")), QString());
}

void ScreenDuringWaitTest::statementsAskedWhileWaitingRunInTurn()
{
    // A handler that runs while the screen waits may ask the connection too: its statement goes
    // after the one under way, and each gets its own rows.
    StationHarness h;
    h.serveThroughTdsEndpoint();
    QVERIFY2(h.ok(), qPrintable(h.setupError()));
    QString error;
    QVERIFY2(h.runSql(QStringLiteral("INSERT INTO MK_MACHINE (MACH_CODE, MACH_NAME, USE_YN, FT_CODE) "
                                     "VALUES ('M01', 'first', 'Y', '01')"),
                      &error),
             qPrintable(error));
    QCOMPARE(h.start(&error), StationHarness::StartResult::Running);
    QCOMPARE(h.endpoint()->control(QStringLiteral("latency %1").arg(kLatencyMillis)), QString());

    const std::shared_ptr<DbConnection> connection = h.station()->connector().Connection();
    DbQuery outer;
    outer.SetConnection(connection);
    DbQuery inner;
    inner.SetConnection(connection);
    bool innerRead = false;
    QString innerText;
    bool waitingSeen = false;
    QTimer::singleShot(kLatencyMillis / 2, [&] {
        waitingSeen = connection->waiting();
        innerRead = inner.OpenQuery(QStringLiteral("SELECT MACH_NAME FROM MK_MACHINE WHERE MACH_CODE = 'M01'"));
        innerText = inner.ColumnText(0);
    });
    QVERIFY(outer.OpenQuery(QStringLiteral("SELECT 'outer'")));
    QCOMPARE(outer.ColumnText(0), QStringLiteral("outer"));
    QVERIFY(QTest::qWaitFor([&] { return innerRead; }, 5000));
    QVERIFY(waitingSeen);
    QCOMPARE(innerText, QStringLiteral("first"));
    QVERIFY(!connection->waiting());
}

QTEST_MAIN(ScreenDuringWaitTest)
#include "screen_during_wait_test.moc"
