#pragma once

#include <QString>
#include <vector>

class QTextStream;

// A whole shift compressed: cycles of sign-in, lookup, count save, weight save, merge and merge
// cancel through one headless station, watching whether the process grows.
struct ShiftSample {
    int cycle = 0;  // cycles done when it was taken
    double rssMb = 0;
    int fds = 0;
};

struct ShiftReport {
    int cycles = 0;
    bool overWire = false;
    int warmupCycles = 0;
    double seconds = 0;
    std::vector<ShiftSample> samples;  // at the start, then after every tenth of the cycles
    double rssGrowthMb() const { return samples.empty() ? 0 : samples.back().rssMb - samples.front().rssMb; }
    int fdGrowth() const { return samples.empty() ? 0 : samples.back().fds - samples.front().fds; }
};

// Runs the cycles on the database (over the wire: through the test TDS endpoint). The start is
// taken after a few warm-up cycles, which fill the caches a first save or merge fills once.
// Progress goes to `log`. "" or why a cycle went wrong.
QString runShift(const QString &databaseFile, int rolls, int cycles, bool overWire, ShiftReport &report,
                 QTextStream &log);

// {"cycles": …, "server": "sqlite"|"tds", "rss_growth_mb": …, "fd_growth": …, "samples": […]}
QString shiftJson(const ShiftReport &report);
QString shiftTable(const ShiftReport &report);
