#pragma once

// Where the k-th inspector of a list (k from 1) stands in the grid: down the five rows of a column
// pair, then on to the next pair. The code goes in keyCol, the name beside it in keyCol + 1.
struct GridPlace {
    int row = 0;
    int keyCol = 0;
};

inline constexpr int kWorkerGridRows = 5;

constexpr GridPlace workerGridPlace(int k)
{
    return {(k - 1) % kWorkerGridRows + 1, (k - 1) / kWorkerGridRows * 2 + 1};
}
