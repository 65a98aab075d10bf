#pragma once

#include <QString>
#include <vector>

// What one operation took at one database size: every timed run in microseconds, the most
// statements one run handed to the database and, over the wire, the most requests one run sent
// (-1: not counted).
struct OpTiming {
    std::vector<double> micros;
    // Per run, the longest the screen's thread handled no event (StillWatch).
    std::vector<double> stillMicros;
    int statements = 0;
    int roundTrips = -1;
};

// The place of run i (warm-up runs count below 0) in a turn of n things.
inline qsizetype inTurn(int i, qsizetype n)
{
    return ((i % n) + n) % n;
}

// Median and 95th percentile (nearest rank) of the runs; 0 for none.
double medianOf(std::vector<double> values);
double percentileOf(std::vector<double> values, double percent);
