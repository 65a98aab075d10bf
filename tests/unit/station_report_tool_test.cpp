#include "db/embedded_schema.h"
#include "support/file_bytes.h"
#include "support/site_config_writer.h"
#include "support/sql_script.h"
#include "support/tds_endpoint_process.h"
#include "time/shift_rule.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

// station-report run as a supervisor runs it, on a small embedded database and once over the
// wire: the period it picks, the CSV's bytes, the page's escaping, and each failure's exit code
// with the files left as they were.
namespace {

// Three rolls registered on 2026/12/11, one in each shift, and one of the day before. The second
// roll's machine code needs quoting in a CSV, its inspector's name escaping in HTML and its
// CHECKER is padded; the third roll was left by another program (counts and weights NULL) and has
// no MK_DAYMAKE row. Kind 2's weight is BY_SSTS + BY_OTHER, kind 4's BF_HN + BF_BG.
const char kFixture[] = R"sql(
INSERT INTO TCFUSER (TEAM_CODE, EMP_CODE, EMP_KNAME, USE_OX) VALUES ('2051', '20510001', '김민수', '0');
INSERT INTO TCFUSER (TEAM_CODE, EMP_CODE, EMP_KNAME, USE_OX) VALUES ('2051', '20510002', '<b>Kim</b> & "Co"', '0');
INSERT INTO MK_MACHINE (MACH_CODE, MACH_NAME, USE_YN, FT_CODE) VALUES ('M101', '101호기', 'Y', '01');
INSERT INTO MK_DAYMAKE (ROLL_NUM, JOB_DATE, MACH_CODE, WEIGHT) VALUES ('R261211A00001', '2026/12/10', 'M101', 24.6);
INSERT INTO MK_DAYMAKE (ROLL_NUM, JOB_DATE, MACH_CODE, WEIGHT) VALUES ('R261211A00002', '2026/12/10', 'K"1,2', 20);
INSERT INTO MK_DAYMAKE (ROLL_NUM, JOB_DATE, MACH_CODE, WEIGHT) VALUES ('R261210A00009', '2026/12/09', 'M101', 30);
INSERT INTO MK_CHECK (ROLL_NUM, JOB_DATE, MACH_CODE, CHECK_DATE, IPT_CODE, CHECKER, INS_DATE,
  G_BS, G_MG, G_SS, G_YD, G_HN, G_SJ, G_SP, G_OTHER, G_FLO, G_ND, G_CJ, G_OL, G_MS, BY_SSBS, BY_SSTS, BY_OTHER)
  VALUES ('R261211A00001', '2026/12/10', 'M101', '2026/12/11', '01', '20510001', '2026-12-11 07:10:00',
  2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.4, 1.5, 0.25);
INSERT INTO MK_CHECK (ROLL_NUM, JOB_DATE, MACH_CODE, CHECK_DATE, IPT_CODE, CHECKER, INS_DATE,
  G_BS, G_MG, G_SS, G_YD, G_HN, G_SJ, G_SP, G_OTHER, G_FLO, G_ND, G_CJ, G_OL, G_MS, BF_HN, BF_BG)
  VALUES ('R261211A00002', '2026/12/10', 'K"1,2', '2026/12/11', '02', '20510002  ', '2026-12-11 15:00:00',
  0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0.3, 0.1);
INSERT INTO MK_CHECK (ROLL_NUM, JOB_DATE, MACH_CODE, CHECK_DATE, IPT_CODE, CHECKER, INS_DATE)
  VALUES ('R261211A00003', '2026/12/10', 'M101', '2026/12/11', '01', '20510001', '2026-12-12 02:30:00');
INSERT INTO MK_CHECK (ROLL_NUM, JOB_DATE, MACH_CODE, CHECK_DATE, IPT_CODE, CHECKER, INS_DATE, G_BS, BY_SSBS)
  VALUES ('R261210A00009', '2026/12/09', 'M101', '2026/12/10', '01', '20510001', '2026-12-10 09:00:00', 5, 1);
)sql";

const QByteArray kCsvHeader = "ROLL_NUM,MACH_CODE,IPT_CODE,CHECKER,G_BS,G_MG,G_SS,G_YD,G_HN,G_SJ,G_SP,G_OTHER,G_FLO,"
                              "G_ND,G_CJ,G_OL,G_MS,BY_SSBS,BY_MGG,BY_SSTS,BF_YKD,BF_HN,BF_ODP,BY_SP,BF_OTHER,BF_FLO,"
                              "BF_ND,BF_CJ,BP_OL,BP_MS,WEIGHT\r\n";
const QByteArray kCsvDayRoll = "R261211A00001,M101,01,20510001,2,0,1,0,0,0,0,0,0,0,0,0,0,"
                               "0.40,0.00,1.75,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,24.60\r\n";
const QByteArray kCsvNightRoll = "R261211A00002,\"K\"\"1,2\",02,20510002,0,0,0,0,3,0,0,0,0,0,0,0,0,"
                                 "0.00,0.00,0.00,0.00,0.40,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,20.00\r\n";
const QByteArray kCsvEveningRoll = "R261211A00003,M101,01,20510001,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                   "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,\r\n";

struct ReportRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ReportRun runReport(const QStringList &args)
{
    QProcess process;
    process.start(qEnvironmentVariable("STATION_BIN_DIR") + QStringLiteral("/station-report"), args);
    ReportRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A database file of the embedded schema holding the script's rows; "" or why not.
QString makeDatabase(const QString &file, const QString &script)
{
    QString error;
    if (!createEmbeddedDatabase(file, &error))
        return error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(file);
        if (!db.open() || !runSqlText(db, script, &error))
            error = error.isEmpty() ? db.lastError().text() : error;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return error;
}

// The folder's files other than the database and the site file, with their contents.
QMap<QString, QByteArray> outputsIn(const QDir &dir)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (name != QStringLiteral("report.db") && name != QStringLiteral("AGFDXQ_QQDU.DAT"))
            files.insert(name, readFile(dir.filePath(name)));
    }
    return files;
}

} // namespace

class StationReportToolTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        QDir(dir_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir_.path()));
        site_ = dir_.filePath(QStringLiteral("AGFDXQ_QQDU.DAT"));
        html_ = dir_.filePath(QStringLiteral("report.html"));
        csv_ = dir_.filePath(QStringLiteral("report.csv"));
    }

    // A work date and shift named on the command line, and a work date alone meaning all its shifts.
    void namedPeriod_data()
    {
        QTest::addColumn<QStringList>("period");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("rows");
        QTest::newRow("day") << QStringList{"--date", "2026/12/11", "--shift", "day"} << "2026/12/11 (Day)"
                             << kCsvDayRoll;
        QTest::newRow("night") << QStringList{"--date", "2026/12/11", "--shift", "night"} << "2026/12/11 (Night)"
                               << kCsvNightRoll;
        QTest::newRow("evening after midnight")
            << QStringList{"--shift", "evening", "--date", "2026/12/11"} << "2026/12/11 (Evening)" << kCsvEveningRoll;
        QTest::newRow("date alone: all shifts") << QStringList{"--date", "2026/12/11"} << "2026/12/11 (all shifts)"
                                                << kCsvDayRoll + kCsvNightRoll + kCsvEveningRoll;
        QTest::newRow("all") << QStringList{"--date", "2026/12/11", "--shift", "all"} << "2026/12/11 (all shifts)"
                             << kCsvDayRoll + kCsvNightRoll + kCsvEveningRoll;
    }

    void namedPeriod()
    {
        QFETCH(QStringList, period);
        QFETCH(QString, title);
        QFETCH(QByteArray, rows);
        QCOMPARE(prepare(QString::fromUtf8(kFixture)), QString());
        const ReportRun run = runReport(QStringList{site_, "--html", html_, "--csv", csv_} + period);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(title), qPrintable(run.out));
        QCOMPARE(readFile(csv_), kCsvHeader + rows);
        const QString page = QString::fromUtf8(readFile(html_));
        QVERIFY(page.contains(QStringLiteral("<title>Inspection report %1</title>").arg(title)));
        QVERIFY(page.contains(QStringLiteral("data:image/png;base64,")));
        QVERIFY(!page.contains(QStringLiteral("src=\"http")));
    }

    // Names as the station shows them, and every text from the database escaped on the page.
    void pageNamesAndEscaping()
    {
        QCOMPARE(prepare(QString::fromUtf8(kFixture)), QString());
        const ReportRun run = runReport({site_, "--date", "2026/12/11", "--html", html_});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(!QFile::exists(csv_));
        const QString page = QString::fromUtf8(readFile(html_));
        QVERIFY(page.contains(QStringLiteral("<td>김민수 (20510001)</td><td class=\"n\">2</td>")));
        QVERIFY(page.contains(QStringLiteral("&lt;b&gt;Kim&lt;/b&gt; &amp; &quot;Co&quot; (20510002)")));
        QVERIFY(!page.contains(QStringLiteral("<b>Kim")));
        QVERIFY(page.contains(QStringLiteral("<td>101호기 (M101)</td>")));
        QVERIFY(page.contains(QStringLiteral("<td>K&quot;1,2</td>")));
        QVERIFY(page.contains(QStringLiteral("<td>DOZ 1</td><td class=\"n\">2</td>")));
        // The night roll: 0.40 kg of 20 kg; all three together: 2.55 kg of 44.60 kg (the third has no weight).
        QVERIFY(page.contains(QStringLiteral("<td class=\"n\">0.40</td><td class=\"n\">2.00 %</td>")));
        QVERIFY(page.contains(QStringLiteral("<td class=\"n\">2.55</td><td class=\"n\">5.72 %</td>")));
    }

    // Without --date and --shift: the work date and shift of the server's clock, as the header shows.
    void currentPeriodByDefault()
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const QDateTime now = QDateTime::currentDateTime();
            const WorkShift shift = shiftAt(now);
            const QString date = inspectionDateText(shift.workDate);
            const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // One roll registered now, one of the same work date in another shift's hours.
            const QDateTime otherHours = now.addSecs(8 * 3600);
            const QString script =
                QStringLiteral("INSERT INTO MK_CHECK (ROLL_NUM, MACH_CODE, CHECK_DATE, IPT_CODE, CHECKER, INS_DATE, "
                               "G_BS) VALUES ('RNOW000000001', 'M101', '%1', '03', '20510001', '%2', 4);\n"
                               "INSERT INTO MK_CHECK (ROLL_NUM, MACH_CODE, CHECK_DATE, IPT_CODE, CHECKER, INS_DATE, "
                               "G_BS) VALUES ('ROTHER0000001', 'M101', '%1', '03', '20510001', '%3', 1);\n")
                    .arg(date, stamp, otherHours.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            init();
            QCOMPARE(prepare(script), QString());
            const ReportRun run = runReport({site_, "--html", html_, "--csv", csv_});
            // A run across a shift's start proves nothing: once more, in the new shift.
            if (shiftAt(QDateTime::currentDateTime()).caption != shift.caption)
                continue;
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            QVERIFY2(run.out.contains(QStringLiteral("%1 %2: 1 rolls").arg(date, shift.caption)), qPrintable(run.out));
            QVERIFY(readFile(csv_).contains("\r\nRNOW000000001,M101,03,20510001,4,"));
            QVERIFY(!readFile(csv_).contains("ROTHER"));
            return;
        }
        QFAIL("two runs across shift starts");
    }

    // Each failure says why in a line of its own, has its own exit code and leaves the files as they were.
    void failures_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("line");
        const QString html = QStringLiteral("@HTML");
        const QString csv = QStringLiteral("@CSV");
        QTest::newRow("bad date") << "sqlite" << QStringList{"--date", "2026/02/30", "--html", html, "--csv", csv} << 3
                                  << "\"2026/02/30\" is not a date";
        QTest::newRow("date with dashes") << "sqlite" << QStringList{"--date", "2026-12-11", "--html", html} << 3
                                          << "\"2026-12-11\" is not a date; give --date YYYY/MM/DD";
        QTest::newRow("unknown shift") << "sqlite" << QStringList{"--shift", "noon", "--html", html} << 2
                                       << "unknown shift \"noon\"";
        QTest::newRow("no page asked for") << "sqlite" << QStringList{"--csv", csv} << 2 << "--html FILE is required";
        QTest::newRow("no site file") << "missing" << QStringList{"--html", html, "--csv", csv} << 4
                                      << "cannot read the site file";
        QTest::newRow("server unreachable") << "127.0.0.1,1" << QStringList{"--html", html, "--csv", csv} << 5
                                            << "cannot connect to the database on 127.0.0.1,1";
        QTest::newRow("no registrations")
            << "sqlite" << QStringList{"--date", "2026/12/12", "--shift", "all", "--html", html, "--csv", csv} << 6
            << "no roll was registered in 2026/12/12 (all shifts); nothing written";
        QTest::newRow("folder of the CSV missing")
            << "sqlite" << QStringList{"--date", "2026/12/11", "--html", html, "--csv", "@DIR/gone/report.csv"} << 1
            << "cannot write";
    }

    void failures()
    {
        QFETCH(QString, server);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, line);
        QCOMPARE(prepare(QString::fromUtf8(kFixture), server == QStringLiteral("missing") ? QString() : server),
                 QString());
        // Last run's report, which a failed run must leave alone.
        for (const QString &path : {html_, csv_}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("last run's report\n") > 0);
        }
        const QMap<QString, QByteArray> before = outputsIn(QDir(dir_.path()));
        for (QString &arg : args)
            arg.replace(QStringLiteral("@HTML"), html_)
                .replace(QStringLiteral("@CSV"), csv_)
                .replace(QStringLiteral("@DIR"), dir_.path());
        const ReportRun run = runReport(QStringList{site_} + args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(QStringLiteral("station-report: ") + line), qPrintable(run.err));
        QCOMPARE(outputsIn(QDir(dir_.path())), before);
    }

    // Over ODBC and FreeTDS to a SQL Server (the test endpoint serving the same rows), the same CSV.
    void overTheWire()
    {
        QCOMPARE(prepare(QString::fromUtf8(kFixture)), QString());
        TdsEndpointProcess endpoint;
        QString error;
        QVERIFY2(endpoint.start(dir_.filePath(QStringLiteral("report.db")), &error), qPrintable(error));
        SiteSettings settings;
        settings.server = endpoint.serverField();
        settings.user = QStringLiteral("report");
        settings.password = QStringLiteral("secret");
        settings.database = QStringLiteral("KNIT");
        QVERIFY2(writeSiteConfig(dir_.path(), settings, &error), qPrintable(error));
        const ReportRun run = runReport({site_, "--date", "2026/12/11", "--html", html_, "--csv", csv_});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(readFile(csv_), kCsvHeader + kCsvDayRoll + kCsvNightRoll + kCsvEveningRoll);
        QVERIFY(QString::fromUtf8(readFile(html_)).contains(QStringLiteral("<td>김민수 (20510001)</td>")));
    }

private:
    // The database file report.db with the script's rows and a site file pointing at server (the
    // embedded file when "sqlite"); no site file when server is empty.
    QString prepare(const QString &script, const QString &server = QStringLiteral("sqlite"))
    {
        const QString made = makeDatabase(dir_.filePath(QStringLiteral("report.db")), script);
        if (!made.isEmpty() || server.isEmpty())
            return made;
        SiteSettings settings;
        settings.server = server;
        settings.database = QStringLiteral("report.db");
        QString error;
        writeSiteConfig(dir_.path(), settings, &error);
        return error;
    }

    QTemporaryDir dir_;
    QString site_;
    QString html_;
    QString csv_;
};

QTEST_GUILESS_MAIN(StationReportToolTest)
#include "station_report_tool_test.moc"
