/*
 * Sorts a copy of the run times, then picks the middle value or the nearest-rank percentile from
 * it; an empty list gives 0 instead of indexing.
 */
#include "bench_stats.h"

#include <algorithm>
#include <cmath>

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double percentileOf(std::vector<double> values, double percent)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(percent / 100.0 * static_cast<double>(values.size())));
    // Nearest rank: 95 percent of 20 values gives ceil(19.0) = 19, the 19th smallest; the clamp
    // makes 0 percent give the first value and anything over 100 give the last.
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}
