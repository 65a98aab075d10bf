#include "app/frmfac.h"
#include "kit/panel3d.h"
#include "kit/worker_grid.h"
#include "support/station_harness.h"

#include <QPushButton>
#include <QTest>

// What the scenarios cannot see: the keypad target and idle time after a station button takes
// the focus, and the grid's active cell when the panel reopens on the signed-in inspector.
class SigninGridStateTest : public QObject {
    Q_OBJECT

private:
    static bool startWithRooms(StationHarness &h)
    {
        const QString rooms = QFINDTESTDATA("../scenarios/fixtures/signin_rooms.sql");
        QString error;
        if (!h.ok() || rooms.isEmpty() || !h.runSqlFile(rooms, &error))
            return false;
        // Two more for room 1, so that someone stands in row 3 of the fifth pair.
        h.runSql(
            QStringLiteral("INSERT INTO TCFUSER (TEAM_CODE, EMP_CODE, EMP_KNAME, USE_OX) VALUES "
                           "('2051', '20510022', 'NGUYEN VAN 22', '0'), ('2051', '20510023', 'NGUYEN VAN 23', '0')"));
        h.setServerClock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        return h.start(&error) == StationHarness::StartResult::Running;
    }

private slots:
    void stationFocusPointsTheKeypadNowhere()
    {
        StationHarness h;
        QVERIFY(startWithRooms(h));
        Frmfac &w = *h.window();
        w.vars.keypadTarget.InputTarget = QStringLiteral("TXTPW");
        w.vars.IdleMillis = 42000;

        w.ui.BTN_S[3]->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.vars.keypadTarget.InputTarget, QString());
        QCOMPARE(w.vars.IdleMillis, 0);
        // Focus alone chooses nothing.
        QVERIFY(w.ui.SPWORKER->isHidden());
    }

    void reopenActivatesTheSignedInCell_data()
    {
        QTest::addColumn<int>("station");
        QTest::addColumn<int>("pickCol");
        QTest::addColumn<int>("pickRow");
        QTest::addColumn<int>("leftCol");

        QTest::newRow("3rd of room 1, page 1") << 1 << 2 << 3 << 1;
        QTest::newRow("23rd of room 1, page 2") << 1 << 10 << 3 << 9;
        QTest::newRow("20th of room 2, last cell of one page") << 2 << 8 << 5 << 1;
    }

    void reopenActivatesTheSignedInCell()
    {
        QFETCH(int, station);
        QFETCH(int, pickCol);
        QFETCH(int, pickRow);
        QFETCH(int, leftCol);

        StationHarness h;
        QVERIFY(startWithRooms(h));
        Frmfac &w = *h.window();
        QCOMPARE(h.click(QStringLiteral("BTN_S(%1)").arg(station)), QString());
        // A fresh list has no active inspector.
        QCOMPARE(w.ui.SS2->activeCol(), 0);
        QCOMPARE(w.ui.SS2->activeRow(), 0);
        if (pickCol > 8)
            QCOMPARE(h.click(QStringLiteral("cmdMOVE(0)")), QString());
        QCOMPARE(h.clickCell(QStringLiteral("SS2"), pickCol, pickRow), QString());

        QCOMPARE(h.click(QStringLiteral("LBLWORKER")), QString());
        QCOMPARE(w.ui.SS2->leftCol(), leftCol);
        QCOMPARE(w.ui.SS2->activeCol(), pickCol);
        QCOMPARE(w.ui.SS2->activeRow(), pickRow);

        // Another room's list does not hold the signed-in inspector: no active cell.
        QCOMPARE(h.invoke(QStringLiteral("cmdWORKER_TEAM(3)")), QString());
        QCOMPARE(w.ui.SS2->activeCol(), 0);
        QCOMPARE(w.ui.SS2->activeRow(), 0);
    }
};

QTEST_MAIN(SigninGridStateTest)
#include "signin_grid_state_test.moc"
