/*
 * Calls the report's helpers directly, with no database or process: workDateFromText parses a work
 * date, ReportPeriod::holdsStamp checks a registration stamp against a work date and shift,
 * csvField quotes one field, and summarize totals and ranks machines. Each data slot pairs an
 * input with its expected result, and its test slot fetches the row, makes one call and compares.
 */
#include "report_csv.h"
#include "report_period.h"
#include "report_summary.h"

#include <QTest>

// The report's rules at their edges: which dates and stamps a period takes, how a CSV field is
// quoted, and how the machines are ranked.
class StationReportValuesTest : public QObject {
    Q_OBJECT

private slots:
    void workDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("ordinary") << "2026/12/11" << QDate(2026, 12, 11);
        QTest::newRow("leap day") << "2028/02/29" << QDate(2028, 2, 29);
        QTest::newRow("no leap day") << "2026/02/29" << QDate();
        QTest::newRow("month 13") << "2026/13/01" << QDate();
        QTest::newRow("day 0") << "2026/12/00" << QDate();
        // From here on, each row breaks the strict YYYY/MM/DD form with a dash separator, a
        // one-digit month, a trailing blank, no text or full-width digits, and each gives no date.
        QTest::newRow("dashes") << "2026-12-11" << QDate();
        QTest::newRow("short month") << "2026/1/05" << QDate();
        QTest::newRow("blank after") << "2026/12/11 " << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("２０２６/12/11") << QDate();
    }

    void workDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // Text that does not parse gives an empty optional, and value_or turns it into the null
        // QDate the failing rows expect.
        QCOMPARE(workDateFromText(text).value_or(QDate()), date);
    }

    // A registration belongs to the shift in whose hours it was first saved.
    void stampsOfAShift_data()
    {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("holds");
        QTest::newRow("day from 06:00") << "day" << "2026-12-11 06:00:00" << true;
        QTest::newRow("not before") << "day" << "2026-12-11 05:59:59" << false;
        // Stamps with milliseconds, or with a T between date and time, are read too.
        QTest::newRow("day to 13:59") << "day" << "2026-12-11 13:59:59.997" << true;
        QTest::newRow("night from 14:00") << "night" << "2026-12-11 14:00:00.000" << true;
        QTest::newRow("night to 21:59") << "night" << "2026-12-11 21:59:59" << true;
        QTest::newRow("evening from 22:00") << "evening" << "2026-12-11 22:00:00" << true;
        // Evening runs from 22:00 to 06:00 of the next calendar day, and those early hours still
        // belong to work date 2026/12/11.
        QTest::newRow("evening after midnight") << "evening" << "2026-12-12T05:59:59" << true;
        QTest::newRow("evening ends at 06:00") << "evening" << "2026-12-12 06:00:00" << false;
        // A registration with no stamp belongs to no single shift, but a period of all shifts
        // takes it.
        QTest::newRow("no stamp: not a shift's") << "day" << "" << false;
        QTest::newRow("no stamp: the day's") << "all" << "" << true;
        QTest::newRow("all") << "all" << "2026-12-11 03:00:00" << true;
    }

    void stampsOfAShift()
    {
        QFETCH(QString, shift);
        QFETCH(QString, stamp);
        QFETCH(bool, holds);
        // Every shift name in the rows is known, so value() always has a caption here.
        const ReportPeriod period{QDate(2026, 12, 11), shiftCaptionFromName(shift).value()};
        QCOMPARE(period.holdsStamp(stamp), holds);
    }

    void csvFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "M101" << "M101";
        QTest::newRow("blank inside") << "M 101" << "M 101";
        QTest::newRow("comma") << "a,b" << "\"a,b\"";
        QTest::newRow("quote") << "K\"1" << "\"K\"\"1\"";
        // A CR LF pair, or an LF alone, forces quotes.
        QTest::newRow("line end") << "a\r\nb" << "\"a\r\nb\"";
        QTest::newRow("LF alone") << "a\nb" << "\"a\nb\"";
        QTest::newRow("empty") << "" << "";
    }

    void csvFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(csvField(text), field);
    }

    // Machines by defect kilograms over their inspected kilograms, largest first; a machine whose
    // rolls have no weight has share 0, ties in the codes' order; the kinds' shares are of all inspected kg.
    void machineRanking()
    {
        const auto roll = [](const char *machine, std::optional<double> weight, double kind3Kg) {
            RegisteredRoll r;
            r.machineCode = QString::fromLatin1(machine);
            r.rollWeight = weight;
            r.weights[3] = kind3Kg;
            return r;
        };
        ReportData data;
        // M1 has 0.4 kg of defects over 40 kg, so its share is 0.010, and M2 has 0.5 over 10 kg,
        // so 0.050. M3 has no roll weight, so its share is 0 and it adds nothing to the
        // 20+10+20+25 = 75 inspected kg. Kind 3 totals 0.2+0.5+0.2+0.3 = 1.2 kg with M3's
        // included, and its share is taken over 75.
        data.rolls = {roll("M1", 20.0, 0.2), roll("M2", 10.0, 0.5), roll("M1", 20.0, 0.2),
                      roll("M3", std::nullopt, 0.3), roll("M4", 25.0, 0.0)};
        data.machineNames.insert(QStringLiteral("M2"), QStringLiteral("2호기"));
        const ReportSummary summary = summarize(data);
        QStringList ranked;
        for (const MachineTotal &machine : summary.machines)
            ranked << QStringLiteral("%1 %2").arg(machine.label).arg(machine.share, 0, 'f', 3);
        // A machine listed in machineNames is labelled by its name with the code in brackets, the
        // others by code alone. M3 and M4 tie at 0 and keep their codes' order.
        QCOMPARE(ranked, QStringList({"2호기 (M2) 0.050", "M1 0.010", "M3 0.000", "M4 0.000"}));
        QCOMPARE(summary.inspectedKg, 75.0);
        QCOMPARE(summary.kinds[3].kg, 1.2);
        QCOMPARE(summary.kinds[3].share, 1.2 / 75.0);
    }
};

QTEST_GUILESS_MAIN(StationReportValuesTest)
#include "station_report_values_test.moc"
