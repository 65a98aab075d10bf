#include "app/frmfac.h"
#include "kit/panel3d.h"
#include "support/station_harness.h"

#include <QLabel>
#include <QTest>

// A server time that cannot be read must neither stop the station nor show anything; the refresh
// of the header and the return home wait for the next good tick. The embedded database answers
// an invalid clock with an empty text, as a server query without a row does.
class ClockUnreadableTimeTest : public QObject {
    Q_OBJECT

private slots:
    void refreshWaitsForAGoodTime()
    {
        StationHarness h;
        QVERIFY2(h.ok(), qPrintable(h.setupError()));
        h.setServerClock(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
        QString error;
        QCOMPARE(h.start(&error), StationHarness::StartResult::Running);
        Frmfac &w = *h.window();

        QCOMPARE(h.tick(), QString());
        QCOMPARE(w.ui.LBLDN->text(), QStringLiteral("(Night)"));

        // Away from home, then a minute and more without a readable time.
        QCOMPARE(h.doubleClick(QStringLiteral("LBL")), QString());
        h.setServerClock(QDateTime());
        QCOMPARE(h.tick(130), QString());
        QVERIFY(h.running());
        QCOMPARE(h.messages().unseenCount(), 0);
        QCOMPARE(w.ui.LBLDN->text(), QStringLiteral("(Night)"));
        QCOMPARE(w.ui.LBLDATE->text(), QStringLiteral("2024/03/05"));
        QVERIFY(!w.ui.SP2->isHidden());
        // The idle time is held at the limit while it waits, not run on.
        QCOMPARE(w.vars.IdleMillis, 60000);

        // The first good tick refreshes at once and goes home.
        h.setServerClock(QDateTime(QDate(2024, 3, 6), QTime(2, 0)));
        QCOMPARE(h.tick(), QString());
        QCOMPARE(w.ui.LBLDN->text(), QStringLiteral("(Evening)"));
        QCOMPARE(w.ui.LBLDATE1->text(), QStringLiteral("2024 / 03 / 05"));
        QCOMPARE(w.ui.LBLDATE->text(), QStringLiteral("2024/03/05"));
        QVERIFY(w.ui.SP2->isHidden());
        QCOMPARE(w.vars.IdleMillis, 0);
        QCOMPARE(h.messages().unseenCount(), 0);
    }
};

QTEST_MAIN(ClockUnreadableTimeTest)
#include "clock_unreadable_time_test.moc"
