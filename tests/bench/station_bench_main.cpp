// station-bench [--rolls-small N] [--rolls-large N] [--runs K] [--quick] [--json] [--cache DIR] [--only OP]
//
// Times every operation of the station through its real handlers on a headless window, on two
// embedded databases made by station-demo-db and kept in the cache folder, and the raw lookup
// statement through the SQLite C interface; then the real executable's start-up to its first
// shown window and the peak memory of a station after many lookups on the large database.
#include "bench_database.h"
#include "bench_report.h"
#include "bench_station.h"
#include "raw_lookup.h"
#include "startup_time.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr char kRssProbeOption[] = "rss-probe";

// The peak memory is measured in a process of its own, which holds one station only.
double peakRssMb(const QString &file, int rolls, int lookups, QString *error)
{
    QProcess probe;
    probe.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--%1").arg(QLatin1StringView(kRssProbeOption)), file, QStringLiteral("--rolls-large"),
                 QString::number(rolls), QStringLiteral("--runs"), QString::number(lookups)});
    if (!probe.waitForFinished(600000) || probe.exitCode() != 0) {
        *error = QStringLiteral("memory probe failed: %1").arg(QString::fromLocal8Bit(probe.readAllStandardError()));
        return -1;
    }
    return QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toDouble() / 1024.0;
}

QString measureSize(const QString &file, int rolls, const RunPlan &plan, std::map<QString, OpTiming> &ops)
{
    StationTimings timings;
    QString why = measureStation(file, rolls, plan, timings);
    if (why.isEmpty())
        why = measureRawLookup(file, timings.lookupNumbers, plan, timings.ops[QStringLiteral("raw-lookup")]);
    ops = std::move(timings.ops);
    return why;
}

} // namespace

int main(int argc, char *argv[])
{
    // A headless station: nothing is drawn on a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the station's operations on a small and a large database."));
    parser.addHelpOption();
    const QCommandLineOption smallOption(QStringLiteral("rolls-small"), QStringLiteral("rolls of the small database"),
                                         QStringLiteral("N"), QStringLiteral("10000"));
    const QCommandLineOption largeOption(QStringLiteral("rolls-large"), QStringLiteral("rolls of the large database"),
                                         QStringLiteral("N"), QStringLiteral("1000000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("timed runs per operation"),
                                        QStringLiteral("K"), QStringLiteral("200"));
    const QCommandLineOption quickOption(QStringLiteral("quick"),
                                         QStringLiteral("a small pair of databases and few runs: a smoke check"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("print one JSON object"));
    const QCommandLineOption cacheOption(QStringLiteral("cache"), QStringLiteral("where the databases are kept"),
                                         QStringLiteral("DIR"),
                                         QDir::cleanPath(QCoreApplication::applicationDirPath()
                                                         + QStringLiteral("/../bench-cache")));
    const QCommandLineOption onlyOption(QStringLiteral("only"),
                                        QStringLiteral("time this operation alone, without start-up and memory"),
                                        QStringLiteral("OP"));
    QCommandLineOption probeOption(QLatin1StringView(kRssProbeOption), QStringLiteral("internal"),
                                   QStringLiteral("FILE"));
    probeOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions(
        {smallOption, largeOption, runsOption, quickOption, jsonOption, cacheOption, onlyOption, probeOption});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool quick = parser.isSet(quickOption);
    bool ok = true;
    auto count = [&](const QCommandLineOption &option, int quickValue) {
        if (quick && !parser.isSet(option))
            return quickValue;
        bool numberOk = false;
        const int value = parser.value(option).toInt(&numberOk);
        ok = ok && numberOk && value > 0;
        return value;
    };
    BenchReport report;
    report.smallRolls = count(smallOption, 300);
    report.largeRolls = count(largeOption, 3000);
    report.runs = count(runsOption, 20);
    if (!ok) {
        err << "--rolls-small, --rolls-large and --runs want whole numbers above 0\n";
        return 2;
    }

    if (parser.isSet(probeOption)) {
        QString error;
        const long kb = peakRssAfterLookups(parser.value(probeOption), report.largeRolls, report.runs, &error);
        if (kb < 0) {
            err << error << Qt::endl;
            return 1;
        }
        out << kb << Qt::endl;
        return 0;
    }

    // Progress goes to stderr, so that --json leaves stdout to the object.
    QString error;
    const QString cache = parser.value(cacheOption);
    const QString smallFile = cachedDatabase(cache, report.smallRolls, err, &error);
    const QString largeFile = smallFile.isEmpty() ? QString() : cachedDatabase(cache, report.largeRolls, err, &error);
    if (largeFile.isEmpty()) {
        err << "station-bench: " << error << Qt::endl;
        return 1;
    }

    const RunPlan plan{report.runs, quick ? 3 : 10, parser.value(onlyOption)};
    if (!plan.only.isEmpty() && !kOperations.contains(plan.only)) {
        err << "--only wants one of: " << kOperations.join(QStringLiteral(", ")) << Qt::endl;
        return 2;
    }
    const std::pair<const QString *, std::map<QString, OpTiming> *> sizes[] = {{&smallFile, &report.small},
                                                                                {&largeFile, &report.large}};
    for (const auto &[file, ops] : sizes) {
        err << "timing " << *file << " ..." << Qt::endl;
        const int rolls = ops == &report.small ? report.smallRolls : report.largeRolls;
        if (const QString why = measureSize(*file, rolls, plan, *ops); !why.isEmpty()) {
            err << "station-bench: " << why << Qt::endl;
            return 1;
        }
    }

    if (!plan.only.isEmpty()) {
        out << reportTable(report) << Qt::endl;
        return 0;
    }
    err << "start-up and memory ..." << Qt::endl;
    QTemporaryDir work;
    report.startupMs = measureStartup(smallFile, work.path(), quick ? 3 : 21, &error);
    report.rssLookups = quick ? 200 : 1000;
    if (report.startupMs >= 0)
        report.peakRssMb = peakRssMb(largeFile, report.largeRolls, report.rssLookups, &error);
    if (report.startupMs < 0 || report.peakRssMb < 0) {
        err << "station-bench: " << error << Qt::endl;
        return 1;
    }

    out << (parser.isSet(jsonOption) ? reportJson(report) : reportTable(report)) << Qt::endl;
    return 0;
}
