#pragma once

#include <QString>

class DbQuery;

// One roll with its descriptions and its registered piece count, columns in the order the
// statement selects them.
struct RollRow {
    QString SNAME;          // 0
    QString STYLE_NO;       // 1
    QString WS_NAME;        // 2
    QString GUBUN_NAME;     // 3
    QString LOT_NO;         // 4
    QString JOB_DATE;       // 5
    QString MACH_NAME;      // 6
    QString WEIGHT;         // 7
    QString CHIM_SU;        // 8
    QString CHULHA_STATUS;  // 9
    QString CHK_STATUS;     // 10
    QString BAD_KG;         // 11
    QString MACH_CODE;      // 12
    QString ORD_SERL;       // 13
    QString DAY_GUBUN;      // 14
    QString G_TOT;          // 15
};

// The statement that looks a roll up by its number. The number is quoted safely, so any text
// can be passed.
QString RollLookupQuery(const QString &rollNumber);

// Columns 0 to 15 of the query's current row.
RollRow readRollRow(const DbQuery &query);
