#pragma once

#include "bench_stats.h"

#include <QString>
#include <map>

// Everything one bench run found.
struct BenchReport {
    int smallRolls = 0;
    int largeRolls = 0;
    int runs = 0;
    std::map<QString, OpTiming> small;
    std::map<QString, OpTiming> large;
    double startupMs = 0;
    double peakRssMb = 0;
    int rssLookups = 0;
};

// One object: {"ops": {"lookup": {"small_median_us": …, "large_median_us": …, "large_p95_us": …,
// "ratio": …, "statements": …}, …}, "startup_ms": …, "peak_rss_mb": …}.
QString reportJson(const BenchReport &report);
// The same as a table, with the goals each figure misses.
QString reportTable(const BenchReport &report);
