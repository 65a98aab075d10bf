#pragma once

#include "bench_station.h"

// Times the roll lookup statement alone through the SQLite C interface: the text the station
// sends, adapted as the embedded backend adapts it, prepared, stepped through every row and
// column, and finalized; the numbers in turn. The floor the station's lookup is held against.
// "" or why it could not run.
QString measureRawLookup(const QString &databaseFile, const QStringList &numbers, const RunPlan &plan, OpTiming &out);
