#pragma once

#include <QString>

class DbQuery;

// One roll of the merge panel, columns in the order the statement selects them.
struct MergeRollRow {
    QString SNAME;         // 0
    QString STYLE_NO;      // 1
    QString WS_NAME;       // 2
    QString GUBUN_NAME;    // 3
    QString LOT_NO;        // 4
    QString WEIGHT;        // 5
    QString BAD_KG;        // 6
    QString REAL_KG;       // 7, WEIGHT - BAD_KG as the database works it out
    QString YARN_GUBUN;    // 8
    QString TG_CODE;       // 9
    QString TF_CODE;       // 10
    QString TFS_CODE;      // 11
    QString CHULHA_STATUS; // 12
    QString CHK_STATUS;    // 13
    QString ADD_KG;        // 14
    QString NOTE;          // 15, "" for NULL
};

// The number of columns the panel shows, 0 to 11: descriptions, weights and the yarn and fabric codes.
inline constexpr int kMergeShownColumns = 12;

// The statement that looks up one roll of a merge pair by its number, quoted safely.
QString MergeRollQuery(const QString &rollNumber);

// Columns 0 to 15 of the query's current row.
MergeRollRow readMergeRollRow(const DbQuery &query);

// Column c of the row, for c from 0 to 11, as the panel's value label 8 + c shows it.
const QString &shownColumn(const MergeRollRow &row, int c);
