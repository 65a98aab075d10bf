// report-bench [--rolls N] [--days D] [--repeat K] [--keep FILE]
//
// Times station-report's work on an embedded database of a mill's year: N registered rolls
// (default a million) spread evenly over D work dates (default 365) and the three shifts, 4
// stations, 92 inspectors, 120 machines. Each stage runs as the tool runs it: the SELECTs through
// the station's query object, the summary, the four charts, the page and the CSV. It times one
// work date and one shift of it, first with the embedded schema's indexes as they are, then once
// more after adding an index on MK_CHECK.CHECK_DATE, which the report's SELECT filters by.
#include "catalogue/defect_catalogue.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "db/embedded_schema.h"
#include "db/production_tables.h"
#include "demo/row_inserter.h"
#include "report_charts.h"
#include "report_csv.h"
#include "report_page.h"
#include "report_rows.h"
#include "report_summary.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr int kMachines = 120;
constexpr int kInspectors = 92;
const QDate kFirstDay(2026, 1, 1);

// The order must match the values makeDatabase writes: seven fixed columns, then every defect
// kind's count column, then every weight column, all in kDefectKinds order.
QStringList checkColumns()
{
    QStringList columns = {"ROLL_NUM", "JOB_DATE", "MACH_CODE", "CHECK_DATE", "IPT_CODE", "CHECKER", "INS_DATE"};
    for (const DefectKind &kind : kDefectKinds)
        columns << QLatin1StringView(kind.countColumn);
    for (const DefectKind &kind : kDefectKinds)
        columns << QLatin1StringView(kind.weightColumn);
    return columns;
}

// M and three zero-padded digits: 7 gives M007.
QString machineCode(int m)
{
    return QStringLiteral("M%1").arg(m, 3, 10, QLatin1Char('0'));
}

// 2051 followed by four zero-padded digits, so 12 gives 20510012; the staff rows carry 2051 as
// their team code.
QString inspectorCode(int i)
{
    return QStringLiteral("2051%1").arg(i, 4, 10, QLatin1Char('0'));
}

// A year of registrations, in one transaction without a journal, the indexes made afterwards.
bool makeDatabase(const QString &file, int rolls, int days, QTextStream &out)
{
    QString error;
    {
        // A named connection that is closed and removed before returning. The scoped block ends
        // the db handle before removeDatabase, which Qt needs so that the connection is no longer
        // in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(file);
        if (!db.open() || !createEmbeddedTables(db, &error)) {
            out << "cannot make " << file << ": " << error << Qt::endl;
            return false;
        }
        // Journal and syncing are turned off for the bulk load on this connection.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=OFF"));
        // Every insert goes into one transaction, committed only after all the inserters report no
        // error.
        db.transaction();
        RowInserter machines(db, production::MK_MACHINE, {"MACH_CODE", "MACH_NAME", "USE_YN", "FT_CODE"});
        for (int m = 1; m <= kMachines; ++m)
            machines.insert(
                {machineCode(m), QStringLiteral("%1호기").arg(m), "Y", QStringLiteral("0%1").arg(m % 4 + 1)});
        RowInserter staff(db, production::TCFUSER, {"TEAM_CODE", "EMP_CODE", "EMP_KNAME", "USE_OX"});
        for (int i = 1; i <= kInspectors; ++i)
            staff.insert({"2051", inspectorCode(i), QStringLiteral("검사원%1").arg(i), "0"});
        RowInserter made(db, production::MK_DAYMAKE, {"ROLL_NUM", "JOB_DATE", "MACH_CODE", "WEIGHT"});
        RowInserter checks(db, production::MK_CHECK, checkColumns());
        QVariantList check(checkColumns().size());
        // The loop stops at the first failing inserter; its error is reported after the loop.
        for (int r = 0; r < rolls && made.ok() && checks.ok(); ++r) {
            // Rolls are dealt round-robin over the dates: with 365 days, rolls 0 and 365 share the
            // first date.
            const QDate day = kFirstDay.addDays(r % days);
            // Spread over the day's 24 hours: 06:00 on, so an evening's last third is the next morning.
            const QDateTime saved = QDateTime(day, QTime(6, 0)).addSecs((r / days) * 86400LL / (rolls / days + 1));
            const QString number = QStringLiteral("B%1").arg(r, 12, 10, QLatin1Char('0'));
            // JOB_DATE is the day before the check date, in the same slash format.
            const QString jobDate = day.addDays(-1).toString(QStringLiteral("yyyy/MM/dd"));
            // 7 and 120 share no factor, so every 120 consecutive rolls use each machine once.
            const QString machine = machineCode(r * 7 % kMachines + 1);
            // Weights run from 15.00 to 24.99 in steps of 0.01 and repeat every 1000 rolls.
            made.insert({number, jobDate, machine, 15.0 + (r % 1000) / 100.0});
            int c = 0;
            check[c++] = number;
            check[c++] = jobDate;
            check[c++] = machine;
            check[c++] = day.toString(QStringLiteral("yyyy/MM/dd"));
            // IPT_CODE cycles 01 to 04 roll by roll, and inspectors cycle through all 92 in the
            // same way.
            check[c++] = QStringLiteral("0%1").arg(r % 4 + 1);
            check[c++] = inspectorCode(r % kInspectors + 1);
            check[c++] = saved.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            for (int k = 0; k < kDefectKindCount; ++k)
                check[c++] = (r + k) % 9 == 0 ? 1 + r % 3 : 0;
            for (int k = 0; k < kDefectKindCount; ++k)
                check[c++] = (r + k) % 11 == 0 ? 0.05 * (1 + r % 7) : 0.0;
            checks.insert(check);
        }
        // Every inserter is checked, including the small tables, whose failure would not have
        // stopped the roll loop.
        for (const RowInserter *inserter : {&machines, &staff, &made, &checks}) {
            if (!inserter->ok()) {
                out << "cannot fill " << file << ": " << inserter->error() << Qt::endl;
                return false;
            }
        }
        // Indexes are created only after the commit, once all rows are in.
        if (!db.commit() || !createEmbeddedIndexes(db, &error)) {
            out << "cannot finish " << file << ": " << error << Qt::endl;
            return false;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return true;
}

// Milliseconds for each stage, plus the roll count that printRow shows: 0 when the SELECTs gave no
// data, -1 when the page or CSV came out empty.
struct Stages {
    double selects = 0;
    double summary = 0;
    double charts = 0;
    double files = 0;  // page and CSV text
    int rolls = 0;
    double total() const { return selects + summary + charts + files; }
};

// Times the stages in the order the tool runs them, restarting one clock between stages. With no
// data only the SELECT time is filled in, and the later stages stay 0.
Stages runOnce(DbQuery &query, const ReportPeriod &period)
{
    Stages s;
    QElapsedTimer clock;
    clock.start();
    const std::optional<ReportData> data = readReportData(query, period);
    s.selects = clock.nsecsElapsed() / 1e6;
    if (!data)
        return s;
    s.rolls = static_cast<int>(data->rolls.size());
    clock.restart();
    const ReportSummary summary = summarize(*data);
    s.summary = clock.nsecsElapsed() / 1e6;
    clock.restart();
    // All four chart images fall within the charts stage; the page and CSV stage is timed after
    // them.
    const ReportCharts charts{stationsChartPng(summary), inspectorsChartPng(summary), kindsChartPng(summary),
                              machinesChartPng(summary)};
    s.charts = clock.nsecsElapsed() / 1e6;
    clock.restart();
    const QByteArray page = reportPage(period, summary, charts, QStringLiteral("bench"));
    const QByteArray csv = reportCsv(data->rolls);
    s.files = clock.nsecsElapsed() / 1e6;
    // An empty page or CSV replaces the roll count with -1, so a broken output stands out in the
    // table.
    s.rolls = page.isEmpty() || csv.isEmpty() ? -1 : s.rolls;
    return s;
}

// The median run by total time.
Stages timePeriod(DbQuery &query, const ReportPeriod &period, int repeat)
{
    // The runs are sorted by total time and the whole middle run is reported, so its stages belong
    // to one run rather than being separate medians; 5 runs give index 2.
    std::vector<Stages> runs;
    for (int i = 0; i < repeat; ++i)
        runs.push_back(runOnce(query, period));
    std::sort(runs.begin(), runs.end(), [](const Stages &a, const Stages &b) { return a.total() < b.total(); });
    return runs[runs.size() / 2];
}

void printRow(QTextStream &out, const QString &name, const Stages &s)
{
    // The widths match the header printed in main, so the columns line up.
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
               .arg(name, -44)
               .arg(s.rolls, 6)
               .arg(s.selects, 10, 'f', 1)
               .arg(s.summary, 9, 'f', 1)
               .arg(s.charts, 9, 'f', 1)
               .arg(s.files, 9, 'f', 1)
               .arg(s.total(), 9, 'f', 1)
        << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform is set to offscreen only when the caller has not chosen one; the QApplication
    // is then made on that platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times station-report on a year of registrations."));
    parser.addHelpOption();
    const QCommandLineOption rollsOption(QStringLiteral("rolls"), QStringLiteral("registered rolls"),
                                         QStringLiteral("N"), QStringLiteral("1000000"));
    const QCommandLineOption daysOption(QStringLiteral("days"), QStringLiteral("work dates they spread over"),
                                        QStringLiteral("D"), QStringLiteral("365"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"), QStringLiteral("runs per period"),
                                          QStringLiteral("K"), QStringLiteral("5"));
    const QCommandLineOption keepOption(QStringLiteral("keep"),
                                        QStringLiteral("use FILE, making it first when it does not exist"),
                                        QStringLiteral("FILE"));
    parser.addOptions({rollsOption, daysOption, repeatOption, keepOption});
    parser.process(app);
    const int rolls = std::max(1, parser.value(rollsOption).toInt());
    // days is held between 1 and rolls, so every date gets at least one roll and rolls / days in
    // makeDatabase is at least 1.
    const int days = std::clamp(parser.value(daysOption).toInt(), 1, rolls);
    const int repeat = std::max(1, parser.value(repeatOption).toInt());

    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString file = parser.isSet(keepOption) ? QFileInfo(parser.value(keepOption)).absoluteFilePath()
                                                  : dir.filePath(QStringLiteral("report-bench.db"));
    // A kept file is reused as it is, so --rolls and --days should match the ones it was made
    // with; the middle date is taken from --days.
    if (!QFileInfo::exists(file)) {
        QElapsedTimer building;
        building.start();
        if (!makeDatabase(file, rolls, days, out))
            return 1;
        out << "made " << file << ": " << rolls << " rolls over " << days << " work dates in "
            << building.elapsed() / 1000.0 << " s" << Qt::endl;
    }

    DbConnector connector;
    connector.Server = QStringLiteral("sqlite");
    connector.Database = file;
    if (!connector.Connect()) {
        out << "cannot open " << file << Qt::endl;
        return 1;
    }
    DbQuery query;
    query.SetConnection(connector.Connection());
    // The middle work date, days / 2 after kFirstDay: 365 days give an offset of 182.
    const QDate middle = kFirstDay.addDays(days / 2);
    // An empty shift is the whole work date; the second period narrows it to the "(Night)" shift.
    const ReportPeriod day{middle, QString()};
    const ReportPeriod shift{middle, QStringLiteral("(Night)")};

    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
               .arg(QStringLiteral("period (median of runs, ms)"), -44)
               .arg(QStringLiteral("rolls"), 6)
               .arg(QStringLiteral("selects"), 10)
               .arg(QStringLiteral("summary"), 9)
               .arg(QStringLiteral("charts"), 9)
               .arg(QStringLiteral("page+csv"), 9)
               .arg(QStringLiteral("total"), 9)
        << Qt::endl;
    printRow(out, day.title() + QStringLiteral(", schema indexes"), timePeriod(query, day, repeat));
    printRow(out, shift.title() + QStringLiteral(", schema indexes"), timePeriod(query, shift, repeat));

    QElapsedTimer indexing;
    indexing.start();
    // IF NOT EXISTS lets a kept file that already has the index from an earlier run pass here; on
    // that file the "schema indexes" rows are then timed with the index in place too.
    if (!query.ExecuteStatement(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_BENCH_MK_CHECK_CHECK_DATE ON MK_CHECK "
                                               "(CHECK_DATE)"))) {
        out << "cannot add the CHECK_DATE index" << Qt::endl;
        return 1;
    }
    // Building the index is timed on its own and is not part of either period's timings.
    out << "CHECK_DATE index made in " << indexing.elapsed() / 1000.0 << " s" << Qt::endl;
    printRow(out, day.title() + QStringLiteral(", + CHECK_DATE index"), timePeriod(query, day, repeat));
    printRow(out, shift.title() + QStringLiteral(", + CHECK_DATE index"), timePeriod(query, shift, repeat));
    return 0;
}
