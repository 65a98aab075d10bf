/*
 * Runs the merge-roll statement for one number and tells a server failure, no row and a found row
 * apart.
 */
#include "merge/merge.h"

#include "db/db_query.h"
#include "kit/station_window.h"
#include "merge/merge_roll_query.h"

Merge::Found Merge::readMergeRoll(const QString &rollNumber, MergeRollRow &row)
{
    DbQuery *query = w.query();
    // A missing query and a failed open both count as a server error.
    if (!query || !query->OpenQuery(MergeRollQuery(rollNumber), 1, 3)) {
        if (query)
            query->CloseQuery();
        w.showServerError();
        return Found::ServerError;
    }
    if (query->IsEof()) {
        query->CloseQuery();
        return Found::NoRow;
    }
    // Only the first row counts, as for the roll card.
    row = readMergeRollRow(*query);
    // Every path closes the query before returning.
    query->CloseQuery();
    return Found::Row;
}
