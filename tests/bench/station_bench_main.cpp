// station-bench [--rolls-small N] [--rolls-large N] [--runs K] [--quick] [--json] [--cache DIR] [--only OP]
//               [--server sqlite|tds] [--latency-ms N] [--shift N]
//
// Times every operation of the station through its real handlers on a headless window, on two
// embedded databases made by station-demo-db and kept in the cache folder, and the raw lookup
// statement through the SQLite C interface; then the real executable's start-up to its first
// shown window and the peak memory of a station after many lookups on the large database.
// --server tds times the operations again over the wire, the small database served by the test
// TDS endpoint with --latency-ms added to every answer, and counts each one's requests there.
// --shift N plays N cycles of a shift instead (on the small database, over the wire with
// --server tds) and reports the resident memory and open descriptors every tenth.
#include "bench_database.h"
#include "bench_report.h"
#include "bench_shift.h"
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
    const QCommandLineOption serverOption(QStringLiteral("server"),
                                          QStringLiteral("sqlite, or tds to time the operations over the wire too"),
                                          QStringLiteral("sqlite|tds"), QStringLiteral("sqlite"));
    const QCommandLineOption latencyOption(QStringLiteral("latency-ms"),
                                           QStringLiteral("over the wire: added to every answer of the server"),
                                           QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption shiftOption(QStringLiteral("shift"),
                                         QStringLiteral("play N cycles of a shift and report the process's growth"),
                                         QStringLiteral("N"));
    QCommandLineOption probeOption(QLatin1StringView(kRssProbeOption), QStringLiteral("internal"),
                                   QStringLiteral("FILE"));
    probeOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({smallOption, largeOption, runsOption, quickOption, jsonOption, cacheOption, onlyOption,
                       serverOption, latencyOption, shiftOption, probeOption});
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
    const QString server = parser.value(serverOption);
    bool latencyOk = false;
    report.latencyMs = parser.value(latencyOption).toInt(&latencyOk);
    bool shiftOk = !parser.isSet(shiftOption);
    const int shiftCycles = parser.isSet(shiftOption) ? parser.value(shiftOption).toInt(&shiftOk) : 0;
    if ((server != QLatin1String("sqlite") && server != QLatin1String("tds")) || !latencyOk || report.latencyMs < 0
        || !shiftOk || (parser.isSet(shiftOption) && shiftCycles <= 0)) {
        err << "--server wants sqlite or tds, --latency-ms a whole number from 0, --shift one above 0\n";
        return 2;
    }
    report.overWire = server == QLatin1String("tds");
    // The endpoint the harness starts reads its latency from here.
    if (report.overWire)
        qputenv("TDS_ENDPOINT_LATENCY_MS", QByteArray::number(report.latencyMs));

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

    if (parser.isSet(shiftOption)) {
        ShiftReport shift;
        if (const QString why = runShift(smallFile, report.smallRolls, shiftCycles, report.overWire, shift, err);
            !why.isEmpty()) {
            err << "station-bench: shift: " << why << Qt::endl;
            return 1;
        }
        out << (parser.isSet(jsonOption) ? QStringLiteral("{\"shift\": %1}").arg(shiftJson(shift)) : shiftTable(shift))
            << Qt::endl;
        return 0;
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

    if (report.overWire) {
        err << "timing " << smallFile << " over the wire, " << report.latencyMs << " ms a round trip ..." << Qt::endl;
        StationTimings timings;
        if (const QString why = measureStation(smallFile, report.smallRolls, plan, timings, true); !why.isEmpty()) {
            err << "station-bench: over the wire: " << why << Qt::endl;
            return 1;
        }
        report.wire = std::move(timings.ops);
        report.startupRoundTrips = timings.startupRoundTrips;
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
