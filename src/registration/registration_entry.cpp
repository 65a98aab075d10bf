/*
 * Reads a panel's box texts into storable values, kind by kind in order, and keeps a running total
 * for the confirmation; count totals are checked against the range of a count column.
 */
#include "registration/registration_entry.h"

#include "registration/registration_values.h"
#include "text/number_format.h"

KindsRead readCounts(const BoxTexts &boxes)
{
    KindsRead read;
    for (int k = 0; k < kDefectKindCount; ++k) {
        const std::optional<int> count = countFromBox(boxes[k]);
        // Stops at the first refused box: later values stay empty and the total covers only the
        // earlier kinds.
        if (!count) {
            read.refusedKind = k;
            return read;
        }
        read.values[k] = QString::number(*count);
        read.total += *count;
    }
    return read;
}

KindsRead readWeights(const BoxTexts &boxes)
{
    KindsRead read;
    for (int k = 0; k < kDefectKindCount; ++k) {
        const std::optional<QString> weight = weightFromBox(boxes[k]);
        if (!weight) {
            read.refusedKind = k;
            return read;
        }
        read.values[k] = *weight;
        read.total += numberFromText(*weight).value_or(0);
    }
    return read;
}

QString countTotalText(qint64 total)
{
    return QString::number(total);
}

bool isCountTotal(qint64 total)
{
    // Both ends are inclusive.
    return total >= kCountMin && total <= kCountMax;
}
