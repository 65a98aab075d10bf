// lookup-bench [--rolls N] [--repeat K] [--keep FILE]
//
// Times the roll lookup on an embedded database of N generated inspected rolls (each with one
// MK_CHECK row) plus the demo rolls, through the station's own query object, as a scan runs it.
// For comparison it also times the form that groups the whole of MK_CHECK before the join.
#include "db/db_connector.h"
#include "db/db_query.h"
#include "db/sql_text.h"
#include "demo/demo_database.h"
#include "lookup/roll_lookup_query.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

// Removes the lookup's one-roll WHERE line, so the statement groups all of MK_CHECK before the
// join; the removed text must match the query's own exactly, CRLF ending and the roll as sqlText
// renders it, or nothing is removed and both forms time the same statement.
QString groupAllStatement(const QString &roll)
{
    QString sql = RollLookupQuery(roll);
    sql.remove(QStringLiteral("WHERE HH.ROLL_NUM = '") + sqlText(roll) + QStringLiteral("'\r\n"));
    return sql;
}

// Median and worst run in milliseconds, the G_TOT text of the last run, and ok, which is false
// once any open failed.
struct Timing {
    double medianMs = 0;
    double worstMs = 0;
    QString g_tot;
    bool ok = true;
};

// Each run times the open, the first row's column read and the close together. The median is the
// upper middle value for even counts: 20 sorted runs give index 10. The vector must not be empty,
// which main keeps by clamping repeat to at least 1.
Timing timeStatement(DbQuery &query, const QString &sql, int repeat)
{
    std::vector<double> ms;
    Timing t;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer clock;
        clock.start();
        const bool opened = query.OpenQuery(sql);
        // Column 15 is read only when a row came back; a failed open or an empty result shows "-".
        t.g_tot = opened && !query.IsEof() ? query.ColumnText(15) : QStringLiteral("-");
        query.CloseQuery();
        // Elapsed nanoseconds divided by 1e6 give milliseconds with fractions, e.g. 1,234,000 ns
        // becomes 1.234 ms.
        ms.push_back(clock.nsecsElapsed() / 1e6);
        t.ok = t.ok && opened;
    }
    std::sort(ms.begin(), ms.end());
    t.medianMs = ms[ms.size() / 2];
    t.worstMs = ms.back();
    return t;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the roll lookup statement on a large embedded database."));
    parser.addHelpOption();
    const QCommandLineOption rollsOption(QStringLiteral("rolls"), QStringLiteral("generated rolls"),
                                         QStringLiteral("N"), QStringLiteral("300000"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"), QStringLiteral("runs per statement"),
                                          QStringLiteral("K"), QStringLiteral("20"));
    const QCommandLineOption keepOption(QStringLiteral("keep"),
                                        QStringLiteral("use FILE, making it first when it does not exist"),
                                        QStringLiteral("FILE"));
    parser.addOptions({rollsOption, repeatOption, keepOption});
    parser.process(app);
    const int rolls = parser.value(rollsOption).toInt();
    // At least one run, so timeStatement never sorts and indexes an empty list.
    const int repeat = std::max(1, parser.value(repeatOption).toInt());

    QTextStream out(stdout);
    QTemporaryDir dir;
    // With --keep the file outlives the run and is reused when it exists; the temporary folder and
    // its file go away when dir is destroyed at exit.
    const QString file = parser.isSet(keepOption) ? QFileInfo(parser.value(keepOption)).absoluteFilePath()
                                                  : dir.filePath(QStringLiteral("bench.db"));
    // A database is built only when the file is missing, so a kept file keeps the roll count it
    // was made with, whatever --rolls says now.
    if (!QFileInfo::exists(file)) {
        QElapsedTimer building;
        building.start();
        DemoOptions options;
        options.generatedRolls = rolls;
        QString error;
        if (!createDemoDatabase(file, options, nullptr, &error)) {
            out << "cannot make " << file << ": " << error << Qt::endl;
            return 1;
        }
        out << "made " << file << " with " << rolls << " generated rolls in " << building.elapsed() / 1000.0 << " s"
            << Qt::endl;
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
    // The row count confirms the size of the database actually opened; a failed count prints
    // nothing and the timings still run.
    if (query.OpenQuery(QStringLiteral("SELECT COUNT(*) FROM MK_CHECK")))
        out << "MK_CHECK rows: " << query.ColumnText(0) << Qt::endl;
    query.CloseQuery();

    // The middle generated roll is taken from --rolls, not from the file: 300000 rolls give G
    // followed by 150001 padded to 12 digits. A kept file made with another count may not hold
    // this number.
    const QString middle = QStringLiteral("G%1").arg(std::max(1, rolls / 2 + 1), 12, 10, QLatin1Char('0'));
    const QStringList numbers = {QString::fromLatin1(demo::kRegisteredTodayRoll), middle,
                                 QStringLiteral("X000000000000")};
    out << QStringLiteral("%1  %2  %3  %4")
               .arg(QStringLiteral("roll"), -14)
               .arg(QStringLiteral("statement"), -22)
               .arg(QStringLiteral("median ms"), 10)
               .arg(QStringLiteral("worst ms"), 10)
        << "  G_TOT" << Qt::endl;
    // Each roll number is timed in both forms on the one connection, one output row per form.
    for (const QString &roll : numbers) {
        const std::pair<const char *, QString> forms[] = {{"roll's own rows", RollLookupQuery(roll)},
                                                          {"all MK_CHECK grouped", groupAllStatement(roll)}};
        // The form is told apart by comparing its text with the own-rows statement: that form gets
        // every requested run, the grouping form at most 5.
        for (const auto &[name, sql] : forms) {
            // The grouping form is slow by nature; a few runs show it.
            const Timing t = timeStatement(query, sql, sql == RollLookupQuery(roll) ? repeat : std::min(repeat, 5));
            // Columns are padded to match the header; a failed run prints "failed" in place of the
            // G_TOT text.
            out << QStringLiteral("%1  %2  %3  %4")
                       .arg(roll, -14)
                       .arg(QLatin1StringView(name), -22)
                       .arg(t.medianMs, 10, 'f', 3)
                       .arg(t.worstMs, 10, 'f', 3)
                << "  " << (t.ok ? t.g_tot : QStringLiteral("failed")) << Qt::endl;
        }
    }
    return 0;
}
