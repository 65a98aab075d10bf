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
    // --server tds: the operations again over the wire on the small database, through the test
    // TDS endpoint with this latency added to every answer.
    bool overWire = false;
    int latencyMs = 0;
    std::map<QString, OpTiming> wire;
    int startupRoundTrips = -1;
};

// One object: {"ops": {"lookup": {"small_median_us": …, "large_median_us": …, "large_p95_us": …,
// "ratio": …, "statements": …}, …}, "startup_ms": …, "peak_rss_mb": …}. Over the wire each
// operation also has "wire_median_us" and "round_trips", and the object "server": "tds",
// "latency_ms" and "startup_round_trips" (requests from the end of the login to the first screen).
QString reportJson(const BenchReport &report);
// The same as a table, with the goals each figure misses.
QString reportTable(const BenchReport &report);
