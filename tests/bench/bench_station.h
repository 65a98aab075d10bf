#pragma once

#include "bench_stats.h"

#include <QString>
#include <QStringList>
#include <map>

// Every operation of the report, in its order; the last is timed apart from the station.
inline const QStringList kOperations = {QStringLiteral("lookup"),      QStringLiteral("open-count"),
                                        QStringLiteral("save-count"),  QStringLiteral("open-weight"),
                                        QStringLiteral("save-weight"), QStringLiteral("merge-lookup"),
                                        QStringLiteral("merge"),       QStringLiteral("signin"),
                                        QStringLiteral("tick"),        QStringLiteral("raw-lookup")};

struct RunPlan {
    int runs = 200;    // timed runs per operation
    int warmups = 10;  // untimed runs before them
    QString only;      // when set, the one operation timed (for a profiler)
};

struct StationTimings {
    std::map<QString, OpTiming> ops;
    QStringList lookupNumbers;  // found, not found, shipped, ...: what the lookups scanned in turn
    int startupRoundTrips = -1;  // over the wire: requests from the login to the first screen
};

// Starts a headless station on the database of `rolls` generated rolls (a copy of its file is
// never needed: every write is undone or rewrites what was there) and times each operation
// through the handlers, as a scan and a touch reach them. "" or why the station could not be
// driven. Over the wire the test TDS endpoint serves the file, and the requests are counted.
QString measureStation(const QString &databaseFile, int rolls, const RunPlan &plan, StationTimings &timings,
                       bool overWire = false);

// The process's peak resident memory in kB after `lookups` lookups through a station on the
// database; -1 with *error when the station could not be driven.
long peakRssAfterLookups(const QString &databaseFile, int rolls, int lookups, QString *error);
