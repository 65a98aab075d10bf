/*
 * Turns one BenchReport into JSON or a text table. For each operation in kOperations, rowOf
 * gathers its small, large and wire timings into a Row, and missedGoals compares that row against
 * the goal constants. reportJson and reportTable walk the same operations in the same order, so
 * both outputs list them identically. Start-up time and peak memory are judged after the operation
 * rows.
 */
#include "bench_report.h"

#include "bench_station.h"

#include <QStringList>

namespace {

// The goals, on the station's two-core machine.
constexpr double kMaxRatio = 1.5;
// These limits are checked in missedGoals and at the end of reportTable, whose message texts
// repeat the values, so a changed limit needs its text changed too.
constexpr double kLookupMedianUs = 1000;
constexpr double kLookupOverRaw = 3;
constexpr double kOtherMedianUs = 5000;
constexpr double kStartupMs = 150;
constexpr double kPeakRssMb = 64;

// One operation's figures. An operation missing from a map keeps zero here, and roundTrips stays
// -1 unless it was measured over the wire.
struct Row {
    double smallMedian = 0;
    double largeMedian = 0;
    double largeP95 = 0;
    double ratio = 0;
    int statements = 0;
    double wireMedian = 0;
    double wireStill = 0;
    int roundTrips = -1;
};

Row rowOf(const BenchReport &report, const QString &op)
{
    Row row;
    const auto small = report.small.find(op);
    const auto large = report.large.find(op);
    if (small != report.small.end())
        row.smallMedian = medianOf(small->second.micros);
    if (large != report.large.end()) {
        row.largeMedian = medianOf(large->second.micros);
        row.largeP95 = percentileOf(large->second.micros, 95);
        row.statements = large->second.statements;
    }
    // The ratio is 0 when the small run has no median, so an operation timed only on the large
    // database never reads as growing. For example, 400 µs small and 700 µs large gives 1.75,
    // which is over kMaxRatio.
    row.ratio = row.smallMedian > 0 ? row.largeMedian / row.smallMedian : 0;
    if (const auto wire = report.wire.find(op); wire != report.wire.end()) {
        row.wireMedian = medianOf(wire->second.micros);
        row.wireStill = medianOf(wire->second.stillMicros);
        row.roundTrips = wire->second.roundTrips;
    }
    return row;
}

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Returns "ok" or the missed goals joined by commas. For lookup, the raw-lookup median on the
// large database sets a second limit: with raw at 300 µs, a lookup median of 950 µs passes the 1
// ms goal but exceeds 3 × 300 = 900 and reads "over 3x raw". The 3x check runs only when the raw
// median is positive.
QString missedGoals(const BenchReport &report, const QString &op, const Row &row)
{
    QStringList missed;
    if (row.ratio > kMaxRatio)
        missed << QStringLiteral("grows");
    if (op == QLatin1String("lookup")) {
        const double raw = medianOf(report.large.count(QStringLiteral("raw-lookup"))
                                        ? report.large.at(QStringLiteral("raw-lookup")).micros
                                        : std::vector<double>{});
        if (row.largeMedian >= kLookupMedianUs)
            missed << QStringLiteral("over 1 ms");
        if (raw > 0 && row.largeMedian > kLookupOverRaw * raw)
            missed << QStringLiteral("over 3x raw");
    } else if (op != QLatin1String("raw-lookup") && row.largeMedian >= kOtherMedianUs) {
        missed << QStringLiteral("over 5 ms");
    }
    return missed.isEmpty() ? QStringLiteral("ok") : missed.join(QStringLiteral(", "));
}

} // namespace

QString reportJson(const BenchReport &report)
{
    QStringList ops;
    for (const QString &op : kOperations) {
        const Row row = rowOf(report, op);
        // The wire fields go inside the operation's object through the %7 slot, and only for
        // operations that were timed over the wire.
        const QString wire = report.overWire && report.wire.count(op)
                                 ? QStringLiteral(", \"wire_median_us\": %1, \"round_trips\": %2, "
                                                  "\"wire_still_us\": %3")
                                       .arg(number(row.wireMedian, 1))
                                       .arg(row.roundTrips)
                                       .arg(number(row.wireStill, 1))
                                 : QString();
        // The multi-argument arg fills %1 to %5 in one pass; the two later arg calls then fill the
        // lowest remaining markers, %6 and %7.
        ops << QStringLiteral("\"%1\": {\"small_median_us\": %2, \"large_median_us\": %3, \"large_p95_us\": %4, "
                              "\"ratio\": %5, \"statements\": %6%7}")
                   .arg(op, number(row.smallMedian, 1), number(row.largeMedian, 1), number(row.largeP95, 1),
                        number(row.ratio, 2))
                   .arg(row.statements)
                   .arg(wire);
    }
    // The server fields are appended through %4 of the outer object and are empty on the embedded
    // database.
    const QString server = report.overWire ? QStringLiteral(", \"server\": \"tds\", \"latency_ms\": %1, "
                                                            "\"startup_round_trips\": %2")
                                                 .arg(report.latencyMs)
                                                 .arg(report.startupRoundTrips)
                                           : QString();
    return QStringLiteral("{\"ops\": {%1}, \"startup_ms\": %2, \"peak_rss_mb\": %3%4}")
        .arg(ops.join(QStringLiteral(", ")), number(report.startupMs, 1), number(report.peakRssMb, 1), server);
}

// The same rows as reportJson, in fixed-width columns, with a goals column from missedGoals and
// the start-up and memory verdicts at the end.
QString reportTable(const BenchReport &report)
{
    QStringList lines;
    lines << QStringLiteral("%1 runs per operation; small %2 rolls, large %3 rolls; times in microseconds")
                 .arg(report.runs)
                 .arg(report.smallRolls)
                 .arg(report.largeRolls);
    if (report.overWire)
        lines << QStringLiteral("over the wire: the small database through the test TDS endpoint, %1 ms added to "
                                "every answer; \"wire med\" in microseconds, \"trips\" the requests of the "
                                "station's connection, \"still\" the median of the longest stretch in which the "
                                "window could not paint")
                     .arg(report.latencyMs);
    // The heading widths match the widths used for each row below, so the columns line up; the -13
    // width left-aligns the operation name.
    const QString wireHead = report.overWire ? QStringLiteral(" %1 %2 %3")
                                                   .arg(QStringLiteral("wire med"), 10)
                                                   .arg(QStringLiteral("trips"), 6)
                                                   .arg(QStringLiteral("still"), 9)
                                             : QString();
    lines << QStringLiteral("%1 %2 %3 %4 %5 %6%7  %8")
                 .arg(QStringLiteral("operation"), -13)
                 .arg(QStringLiteral("small med"), 10)
                 .arg(QStringLiteral("large med"), 10)
                 .arg(QStringLiteral("large p95"), 10)
                 .arg(QStringLiteral("ratio"), 6)
                 .arg(QStringLiteral("stmts"), 6)
                 .arg(wireHead, QStringLiteral("goals"));
    for (const QString &op : kOperations) {
        const Row row = rowOf(report, op);
        // Over the wire, an operation with no wire timing still gets dashes in the three wire
        // columns, so the goals column stays aligned.
        const QString wire = !report.overWire        ? QString()
                             : report.wire.count(op) ? QStringLiteral(" %1 %2 %3")
                                                           .arg(number(row.wireMedian, 1), 10)
                                                           .arg(row.roundTrips, 6)
                                                           .arg(number(row.wireStill, 1), 9)
                                                     : QStringLiteral(" %1 %2 %3")
                                                           .arg(QStringLiteral("-"), 10)
                                                           .arg(QStringLiteral("-"), 6)
                                                           .arg(QStringLiteral("-"), 9);
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6%7  %8")
                     .arg(op, -13)
                     .arg(number(row.smallMedian, 1), 10)
                     .arg(number(row.largeMedian, 1), 10)
                     .arg(number(row.largeP95, 1), 10)
                     .arg(number(row.ratio, 2), 6)
                     .arg(row.statements, 6)
                     .arg(wire, missedGoals(report, op, row));
    }
    if (report.overWire)
        lines << QStringLiteral("over the wire, start-up after the login: %1 requests").arg(report.startupRoundTrips);
    // Start-up passes only when strictly under kStartupMs; 150.0 ms already reads "over 150 ms".
    lines << QStringLiteral("start-up to the first shown window: %1 ms  %2")
                 .arg(number(report.startupMs, 1),
                      report.startupMs < kStartupMs ? QStringLiteral("ok") : QStringLiteral("over 150 ms"));
    lines << QStringLiteral("peak resident memory after %1 lookups at %2 rolls: %3 MB  %4")
                 .arg(report.rssLookups)
                 .arg(report.largeRolls)
                 .arg(number(report.peakRssMb, 1),
                      report.peakRssMb < kPeakRssMb ? QStringLiteral("ok") : QStringLiteral("over 64 MB"));
    return lines.join(u'\n');
}
