/*
 * Tests ShiftRule, which turns a server time text into an optional WorkShift holding a caption and
 * a work date, and the two formatters that print that date. The first table pins the boundaries
 * the rule keeps: 06:00 to 13:59:59 is Day, 14:00 to 21:59:59 is Night, and 22:00 to 05:59:59 is
 * Evening. A time before 06:00 belongs to the previous calendar day's work date. The second table
 * lists texts that must give no value at all. The locale is switched once for the whole class and
 * restored at the end.
 */
#include "time/shift_rule.h"

#include <QLocale>
#include <QTest>

// The shift rule over the day's boundaries, month and year ends, and the text forms the database
// component gives. The table runs under a locale whose AM/PM designators are neither English nor
// Korean, where a rule reading the designators would decide nothing.
class ShiftRuleTest : public QObject {
    Q_OBJECT

private slots:
    // QLocale::setDefault affects every QLocale built afterwards in the process, so it must run
    // before the first row reaches ShiftRule; cleanupTestCase puts the C locale back so nothing
    // run later inherits it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void shiftAndWorkDate_data()
    {
        QTest::addColumn<QString>("serverTime");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("inspection");

        // Keeps each row to one call; the arguments follow the column order added above: time,
        // caption, header date, inspection date.
        const auto row = [](const char *tag, const char *time, const char *caption, const char *header,
                            const char *inspection) {
            QTest::newRow(tag) << QString::fromUtf8(time) << QString::fromUtf8(caption) << QString::fromUtf8(header)
                               << QString::fromUtf8(inspection);
        };
        // Midnight on 5 March still lies in the Evening shift that began at 22:00 on the 4th, so
        // the work date steps back one day; the header form spaces its slashes, the inspection
        // form does not.
        row("midnight", "2024-03-05 00:00:00", "(Evening)", "2024 / 03 / 04", "2024/03/04");
        row("05:59", "2024-03-05 05:59:59", "(Evening)", "2024 / 03 / 04", "2024/03/04");
        // 06:00:00 is the first second that keeps the calendar date; the row above, one second
        // earlier, still steps back.
        row("06:00", "2024-03-05 06:00:00", "(Day)", "2024 / 03 / 05", "2024/03/05");
        row("11:59", "2024-03-05 11:59:59", "(Day)", "2024 / 03 / 05", "2024/03/05");
        row("noon", "2024-03-05 12:00:00", "(Day)", "2024 / 03 / 05", "2024/03/05");
        row("13:59", "2024-03-05 13:59:59", "(Day)", "2024 / 03 / 05", "2024/03/05");
        // Night starts exactly at 14:00:00; 13:59:59 is still Day.
        row("14:00", "2024-03-05 14:00:00", "(Night)", "2024 / 03 / 05", "2024/03/05");
        row("21:59", "2024-03-05 21:59:59", "(Night)", "2024 / 03 / 05", "2024/03/05");
        // Evening starts at 22:00 without changing the date: only hours 0 to 5 step back.
        row("22:00", "2024-03-05 22:00:00", "(Evening)", "2024 / 03 / 05", "2024/03/05");
        row("23:59", "2024-03-05 23:59:59", "(Evening)", "2024 / 03 / 05", "2024/03/05");
        // Stepping back from 1 March lands on the last day of February, so these rows follow the
        // leap-year rule: 2024 and 2000 give the 29th, 2023 and 2100 the 28th, since 2100 is
        // divisible by 100 but not by 400.
        row("1 March", "2023-03-01 03:00:00", "(Evening)", "2023 / 02 / 28", "2023/02/28");
        row("1 March, leap year", "2024-03-01 03:00:00", "(Evening)", "2024 / 02 / 29", "2024/02/29");
        row("1 March, century not leap", "2100-03-01 03:00:00", "(Evening)", "2100 / 02 / 28", "2100/02/28");
        row("1 March, 2000 leap", "2000-03-01 03:00:00", "(Evening)", "2000 / 02 / 29", "2000/02/29");
        // Stepping back from 1 January also changes the year, 2025 to 2024.
        row("1 January", "2025-01-01 03:00:00", "(Evening)", "2024 / 12 / 31", "2024/12/31");
        row("1 May", "2024-05-01 05:00:00", "(Evening)", "2024 / 04 / 30", "2024/04/30");
        row("1 January by day", "2025-01-01 06:00:00", "(Day)", "2025 / 01 / 01", "2025/01/01");
        // A fraction does not round the time up: 05:59:59.997 is still before 06:00 and stays
        // Evening; seven fraction digits are accepted as well.
        row("fraction", "2024-03-05 05:59:59.997", "(Evening)", "2024 / 03 / 04", "2024/03/04");
        row("fine fraction", "2024-03-05 14:00:00.1234567", "(Night)", "2024 / 03 / 05", "2024/03/05");
        // A 'T' between date and time is accepted like a blank, and outer blanks are trimmed.
        row("T between", "2024-03-05T22:00:00", "(Evening)", "2024 / 03 / 05", "2024/03/05");
        row("T and fraction", "2024-03-06T00:00:00.000", "(Evening)", "2024 / 03 / 05", "2024/03/05");
        row("blanks around", " 2024-03-05 06:00:00 ", "(Day)", "2024 / 03 / 05", "2024/03/05");
    }

    void shiftAndWorkDate()
    {
        QFETCH(QString, serverTime);
        QFETCH(QString, caption);
        QFETCH(QString, header);
        QFETCH(QString, inspection);

        const std::optional<WorkShift> shift = ShiftRule(serverTime);
        QVERIFY(shift.has_value());
        QCOMPARE(shift->caption, caption);
        QCOMPARE(headerDateText(shift->workDate), header);
        QCOMPARE(inspectionDateText(shift->workDate), inspection);
    }

    // Each text here must give nullopt rather than a shift: impossible calendar dates, hour 24 or
    // minute 60, no seconds, a zone suffix, a 12-hour form with a designator, and a dot with no
    // digits after it.
    void textThatIsNoTime_data()
    {
        QTest::addColumn<QString>("serverTime");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("   ");
        QTest::newRow("words") << QStringLiteral("Server not connected");
        QTest::newRow("date only") << QStringLiteral("2024-03-05");
        QTest::newRow("no seconds") << QStringLiteral("2024-03-05 06:00");
        QTest::newRow("30 February") << QStringLiteral("2024-02-30 03:00:00");
        QTest::newRow("29 February, no leap year") << QStringLiteral("2023-02-29 03:00:00");
        QTest::newRow("month 13") << QStringLiteral("2024-13-01 03:00:00");
        QTest::newRow("hour 24") << QStringLiteral("2024-03-05 24:00:00");
        QTest::newRow("minute 60") << QStringLiteral("2024-03-05 06:60:00");
        QTest::newRow("time zone") << QStringLiteral("2024-03-05T06:00:00Z");
        QTest::newRow("12-hour clock") << QStringLiteral("2024/03/05  06:00:00  PM");
        QTest::newRow("empty fraction") << QStringLiteral("2024-03-05 06:00:00.");
    }

    void textThatIsNoTime()
    {
        QFETCH(QString, serverTime);
        QVERIFY(!ShiftRule(serverTime).has_value());
    }
};

QTEST_GUILESS_MAIN(ShiftRuleTest)
#include "shift_rule_test.moc"
