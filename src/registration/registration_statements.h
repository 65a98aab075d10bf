#pragma once

#include "catalogue/defect_catalogue.h"

#include <QString>
#include <array>

// The values a registration takes from the roll card and the header, as the statements use them.
struct RegistrationKey {
    QString rollNumber;  // ROLL_NUM
    QString jobDate;     // JOB_DATE, the roll's production date
    QString checkDate;   // CHECK_DATE, today's work date
    QString lotNo;       // LOT_NO
    QString machCode;    // MACH_CODE
    QString ordSerl;     // ORD_SERL
    QString dayGubun;    // DAY_GUBUN
    QString iptCode;     // IPT_CODE, the station "01" to "04"
    QString inspector;   // CHECKER, INS_SCODE, UP_SCODE: the signed-in inspector's code

    bool operator==(const RegistrationKey &) const = default;
};

// One value a kind, as it goes into a statement: a whole number of pieces or a decimal weight,
// never any other text.
using KindValues = std::array<QString, kDefectKindCount>;

// Who registered the roll under the work date: one column, CHECKER.
QString RegistrationCheckQuery(const RegistrationKey &key);
// Inside a save's transaction, before it writes: the roll's row for the day (with the lot, the row
// an update writes to), one column, CHECKER. On SQL Server the rows read, or the gap where an
// insert would go, stay locked until the transaction ends, so no other station or program inserts,
// deletes or changes them between this check and the commit.
// A weight save also reads there, under the same lock, the other columns' sums of the kinds shown
// as sums (see lockedOthersColumn), so that what it writes keeps the sums the inspector confirmed.
QString RegistrationRowLockQuery(const RegistrationKey &key, bool withLot, bool withWeightOthers = false);

// The roll's production rows as the lookup judges them: CHULHA_STATUS, CHK_STATUS. Locked, inside a
// save's transaction, the rows stay as read until it ends: another station's merge of the roll,
// or another program's shipping of it, waits for the save or goes first and is seen here.
QString RollStatusQuery(const QString &rollNumber, bool locked);
// The row a save wrote, where it wrote it: the thirteen columns of the panel's kinds as written
// (not read as sums), CHECKER, UP_SCODE. Asked when the answer to the save's commit was lost.
QString WrittenRowQuery(const RegistrationKey &key, bool weights, bool withLot);

// The stored counts, kind 0 to 12, then CHECKER (column 13).
QString CountLoadQuery(const RegistrationKey &key);
QString CountInsertStatement(const RegistrationKey &key, const KindValues &counts);
QString CountUpdateStatement(const RegistrationKey &key, const KindValues &counts);

// The stored weights, kind 0 to 12 (a kind of several columns as their sum, a NULL column
// counting 0), then CHECKER (column 13), then for each kind shown as a sum the part of that sum
// the station does not write (columns 14 on, in kind order; see weightOthersColumn).
QString WeightLoadQuery(const RegistrationKey &key);
QString WeightInsertStatement(const RegistrationKey &key, const KindValues &weights);
QString WeightUpdateStatement(const RegistrationKey &key, const KindValues &weights);
// The column of WeightLoadQuery holding the other columns' sum of kind k; -1 for a kind of one column.
int weightOthersColumn(int kind);
// The same for RegistrationRowLockQuery with the weight others.
int lockedOthersColumn(int kind);
// Per kind, the stored weight of the columns of its sum that the station does not write.
using WeightOthers = std::array<double, kDefectKindCount>;

// Marks the roll inspected; the count save sends it with the SET NOCOUNT ON prefix, the weight
// save without.
QString CountStatusStatement(const QString &rollNumber);
QString WeightStatusStatement(const QString &rollNumber);
