/*
 * Builds the SQL text the registration sends to MK_CHECK, which holds the registration rows, and
 * to MK_DAYMAKE, which holds the roll's production rows. Each statement is a list of lines joined
 * by CR LF. Every key value passes through sqlText and goes between single quotes, while kind
 * values from KindValues go in unquoted. The load and lock queries must keep their column order in
 * step with weightOthersColumn and lockedOthersColumn, because the others' sums are read back by
 * index. Insert column lists and value lines must name the same kinds in the same order, even
 * where they break lines at different kinds.
 */
#include "registration/registration_statements.h"

#include "db/sql_text.h"

#include <QStringList>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The three lines that find a roll's registration under the work date.
QStringList conditionLines(const RegistrationKey &key)
{
    // These lines leave out LOT_NO. An insert's lock uses them, so a row for the day under any lot
    // counts as already there and blocks the insert.
    return {
        QStringLiteral("WHERE ROLL_NUM = '%1' ").arg(sqlText(key.rollNumber)),
        QStringLiteral("AND JOB_DATE = '%1' ").arg(sqlText(key.jobDate)),
        QStringLiteral("AND CHECK_DATE = '%1'").arg(sqlText(key.checkDate)),
    };
}

// The condition lines of the updates, which also match the lot.
QStringList updateConditionLines(const RegistrationKey &key)
{
    // Updates and their lock also match the lot. A row kept under another lot is therefore found
    // by neither, and the lock read refuses the save before anything is written.
    return {
        QStringLiteral("WHERE ROLL_NUM = '%1'").arg(sqlText(key.rollNumber)),
        QStringLiteral("AND JOB_DATE = '%1'").arg(sqlText(key.jobDate)),
        QStringLiteral("AND CHECK_DATE = '%1'").arg(sqlText(key.checkDate)),
        QStringLiteral("AND LOT_NO = '%1'").arg(sqlText(key.lotNo)),
    };
}

// The key values of an insert, one quoted value a line, from MACH_CODE to the inspector.
QStringList insertKeyLines(const RegistrationKey &key)
{
    // This order must follow the insert's column list from MACH_CODE to CHECKER. JOB_DATE comes
    // first in that list and is written by the VALUES line before these.
    QStringList lines;
    for (const QString *value : {&key.machCode, &key.ordSerl, &key.dayGubun, &key.rollNumber, &key.checkDate,
                                 &key.lotNo, &key.iptCode, &key.inspector})
        lines << QStringLiteral("        , '%1'").arg(sqlText(*value));
    return lines;
}

// "        , v, v, v " for the kinds first to last.
QString valueLine(const KindValues &values, int first, int last, const QString &tail = QStringLiteral(" "))
{
    // Values go in unquoted, as numbers. For example, values 1, 0 and 3 for kinds 10 to 12 give "
    // , 1, 0, 3 ".
    QStringList parts;
    for (int k = first; k <= last; ++k)
        parts << values[k];
    return QStringLiteral("        , ") + parts.join(QStringLiteral(", ")) + tail;
}

// One "       , COLUMN = value" line a kind.
QStringList setLines(const KindValues &values, const char *DefectKind::*column)
{
    // column is a member pointer, so the same loop writes either the count columns or the weight
    // columns, one SET line per kind in kind order.
    QStringList lines;
    for (int k = 0; k < kDefectKindCount; ++k)
        lines << QStringLiteral("       , %1 = %2").arg(QLatin1String(kDefectKinds[k].*column), values[k]);
    return lines;
}

// Column names padded to the widths the insert lines them up in, a comma after all but the last.
QString alignedColumns(const QStringList &names)
{
    // Widths cycle with the index modulo 4, and the last name takes neither comma nor padding. For
    // example, names A and B give "A," padded to 12 characters, then "B". leftJustified does not
    // cut a longer name, so that name stays whole and pushes the rest right.
    static constexpr int kWidths[] = {12, 11, 10, 11};
    QString line;
    for (qsizetype i = 0; i < names.size(); ++i)
        line += i + 1 == names.size() ? names[i] : (names[i] + QLatin1Char(',')).leftJustified(kWidths[i % 4]);
    return line;
}

QString countColumn(int k)
{
    return QLatin1String(kDefectKinds[k].countColumn);
}

QString weightColumn(int k)
{
    return QLatin1String(kDefectKinds[k].weightColumn);
}

// "(ISNULL(A, 0) + ISNULL(B, 0))": a NULL column counts 0, so a weight another program left
// NULL beside the station's own does not hide it. Without the written column when others only.
QString sumExpression(const DefectKind &kind, bool othersOnly)
{
    // Null entries in weightRead are skipped. With othersOnly the column the station writes is
    // also left out. If A, B and C are read and B is written, the result is "(ISNULL(A, 0) +
    // ISNULL(C, 0))". A single part stays bare, without parentheses.
    QStringList parts;
    for (const char *column : kind.weightRead) {
        if (!column || (othersOnly && QLatin1String(column) == QLatin1String(kind.weightColumn)))
            continue;
        parts << QStringLiteral("ISNULL(%1, 0)").arg(QLatin1String(column));
    }
    return parts.size() == 1 ? parts.first() : QLatin1Char('(') + parts.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

QString weightReadExpression(int k)
{
    // A kind shown as a sum reads as the ISNULL sum of all its columns. A kind of one column reads
    // that column as it is, NULL included.
    const DefectKind &kind = kDefectKinds[k];
    return weightIsSum(kind) ? sumExpression(kind, false) : weightColumn(k);
}

QString join(const QStringList &lines)
{
    return lines.join(kLineEnd);
}

} // namespace

QString RegistrationCheckQuery(const RegistrationKey &key)
{
    return join(QStringList{QStringLiteral("SELECT CHECKER"), QStringLiteral("FROM MK_CHECK")} + conditionLines(key));
}

QString RegistrationRowLockQuery(const RegistrationKey &key, bool withLot, bool withWeightOthers)
{
    // Column 0 is CHECKER. With withWeightOthers the others' sums follow from column 1 in kind
    // order, which is the order lockedOthersColumn counts on.
    QStringList lines = {QStringLiteral("SELECT CHECKER")};
    for (int k = 0; withWeightOthers && k < kDefectKindCount; ++k) {
        if (weightIsSum(kDefectKinds[k]))
            lines << QStringLiteral("       , ") + sumExpression(kDefectKinds[k], true);
    }
    lines << QStringLiteral("FROM MK_CHECK WITH (UPDLOCK, HOLDLOCK)");
    return join(lines + (withLot ? updateConditionLines(key) : conditionLines(key)));
}

QString RollStatusQuery(const QString &rollNumber, bool locked)
{
    // The match is on ROLL_NUM alone, so every production row of the number comes back. Column 0
    // is CHULHA_STATUS and column 1 is CHK_STATUS, the indexes the readers use.
    return join(
        {QStringLiteral("SELECT CHULHA_STATUS, CHK_STATUS"),
         locked ? QStringLiteral("FROM MK_DAYMAKE WITH (UPDLOCK, HOLDLOCK)") : QStringLiteral("FROM MK_DAYMAKE"),
         QStringLiteral("WHERE ROLL_NUM = '%1'").arg(sqlText(rollNumber))});
}

QString WrittenRowQuery(const RegistrationKey &key, bool weights, bool withLot)
{
    // The columns are read as written rather than through weightReadExpression, so each one
    // compares with the value the save put into its own column. CHECKER and UP_SCODE follow them,
    // at kDefectKindCount and the index after it.
    QStringList columns;
    for (int k = 0; k < kDefectKindCount; ++k)
        columns << (weights ? weightColumn(k) : countColumn(k));
    return join(QStringList{QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")),
                            QStringLiteral("       , CHECKER, UP_SCODE"), QStringLiteral("FROM MK_CHECK")}
                + (withLot ? updateConditionLines(key) : conditionLines(key)));
}

QString CountLoadQuery(const RegistrationKey &key)
{
    QStringList columns;
    for (int k = 0; k < kDefectKindCount; ++k)
        columns << countColumn(k);
    // The first column stands apart, as the mill's tools have always written this line.
    const QString first = (columns.takeFirst() + QLatin1Char(',')).leftJustified(8);
    return join(QStringList{QStringLiteral("SELECT ") + first + columns.join(QStringLiteral(", ")),
                            QStringLiteral("       , CHECKER"), QStringLiteral("FROM MK_CHECK")}
                + conditionLines(key));
}

QString CountInsertStatement(const RegistrationKey &key, const KindValues &counts)
{
    // The column list and VALUES must pair one to one: JOB_DATE, the eight key columns, the kinds,
    // then INS_DATE and INS_SCODE.
    QStringList lines = {
        QStringLiteral("SET NOCOUNT ON"),
        QStringLiteral("INSERT INTO MK_CHECK"),
        QStringLiteral("       (JOB_DATE,     MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM"),
        QStringLiteral("        , CHECK_DATE, LOT_NO,    IPT_CODE, CHECKER"),
    };
    // Kinds are grouped in fives starting at 0, 5 and 10, and the last group stops at
    // kDefectKindCount. With 13 kinds the groups are 0-4, 5-9 and 10-12, the same ranges the value
    // lines below write.
    for (int first : {0, 5, 10}) {
        QStringList names;
        for (int k = first; k < std::min(first + 5, kDefectKindCount); ++k)
            names << countColumn(k);
        lines << QStringLiteral("        , ") + alignedColumns(names);
    }
    lines << QStringLiteral("        , INS_DATE,   INS_SCODE)");
    lines << QStringLiteral("VALUES ('%1'").arg(sqlText(key.jobDate));
    lines << insertKeyLines(key);
    // These ranges are fixed to end at kind 12, so they pair with the column groups only while
    // there are 13 kinds.
    lines << valueLine(counts, 0, 4) << valueLine(counts, 5, 9) << valueLine(counts, 10, 12);
    // INS_DATE takes the server's clock and INS_SCODE takes the inspector.
    lines << QStringLiteral("        , GETDATE(), '%1')").arg(sqlText(key.inspector));
    return join(lines);
}

QString CountUpdateStatement(const RegistrationKey &key, const KindValues &counts)
{
    // CHECK_DATE is set to the same value it is matched on. CHECKER stays as stored, unlike in the
    // weight update, and UP_SCODE names the inspector who changed the row.
    QStringList lines = {
        QStringLiteral("SET NOCOUNT ON"),
        QStringLiteral("UPDATE MK_CHECK SET"),
        QStringLiteral("       CHECK_DATE = '%1'").arg(sqlText(key.checkDate)),
    };
    lines << setLines(counts, &DefectKind::countColumn);
    lines << QStringLiteral("       , UP_DATE = GETDATE()");
    lines << QStringLiteral("       , UP_SCODE ='%1'").arg(sqlText(key.inspector));
    lines << updateConditionLines(key);
    return join(lines);
}

// WeightLoadQuery: the 13 kinds and CHECKER, then the others.
constexpr int kFirstLoadedOthersColumn = 14;

int weightOthersColumn(int kind)
{
    // Only kinds shown as sums are counted, in kind order, starting from column 14. If kinds 2 and
    // 7 were the sums, kind 2 would map to 14, kind 7 to 15, and every other kind to -1.
    int column = kFirstLoadedOthersColumn;
    for (int k = 0; k < kDefectKindCount; ++k) {
        if (!weightIsSum(kDefectKinds[k]))
            continue;
        if (k == kind)
            return column;
        ++column;
    }
    return -1;
}

int lockedOthersColumn(int kind)
{
    // Both queries list the others in kind order; the lock query has CHECKER alone before them.
    const int column = weightOthersColumn(kind);
    // In that example, 14 and 15 become 1 and 2, after CHECKER at 0. A result of -1 stays -1.
    return column < 0 ? -1 : column - kFirstLoadedOthersColumn + 1;
}

QString WeightLoadQuery(const RegistrationKey &key)
{
    // Each kind is read through weightReadExpression, so a sum kind shows the total of all its
    // columns.
    auto list = [](std::initializer_list<int> kinds) {
        QStringList parts;
        for (int k : kinds)
            parts << weightReadExpression(k);
        return parts.join(QStringLiteral(", "));
    };
    // The line breaks are only layout: together these lines list kinds 0 to 12 in order, which
    // puts CHECKER at column 13, just before kFirstLoadedOthersColumn.
    QStringList lines = {
        QStringLiteral("SELECT ") + list({0, 1, 2}),
        QStringLiteral("       , ") + list({3}) + QLatin1Char(' '),
        QStringLiteral("       , ") + list({4}),
        QStringLiteral("       , ") + list({5}),
        QStringLiteral("       , ") + list({6}),
        QStringLiteral("       , ") + list({7, 8, 9, 10}),
        QStringLiteral("       , ") + list({11, 12}) + QStringLiteral(", CHECKER"),
    };
    // What the save needs to keep a shown sum equal to what the inspector confirms.
    for (int k = 0; k < kDefectKindCount; ++k) {
        // This loop and weightOthersColumn must walk the kinds in the same order and test the same
        // weightIsSum; otherwise a kind would read another kind's others.
        if (weightIsSum(kDefectKinds[k]))
            lines << QStringLiteral("       , ") + sumExpression(kDefectKinds[k], true);
    }
    lines << QStringLiteral("FROM MK_CHECK");
    // There is no lot condition here, as in CountLoadQuery, so the row is found whatever lot it
    // was written under.
    lines << QStringLiteral("WHERE ROLL_NUM = '%1'").arg(sqlText(key.rollNumber));
    lines << QStringLiteral("AND JOB_DATE = '%1'").arg(sqlText(key.jobDate));
    lines << QStringLiteral("AND CHECK_DATE = '%1'").arg(sqlText(key.checkDate));
    return join(lines);
}

QString WeightInsertStatement(const RegistrationKey &key, const KindValues &weights)
{
    QStringList first, second;
    // Kinds 0 to 8 go on the first column line and kinds 9 onward on the second. The value lines
    // below break at other kinds, which does no harm as long as both keep kind order.
    for (int k = 0; k < kDefectKindCount; ++k)
        (k < 9 ? first : second) << weightColumn(k);
    QStringList lines = {
        QStringLiteral("SET NOCOUNT ON"),
        QStringLiteral("INSERT INTO MK_CHECK"),
        QStringLiteral("       (JOB_DATE,     MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM"),
        QStringLiteral("        , CHECK_DATE, LOT_NO,    IPT_CODE, CHECKER"),
        QStringLiteral("        , ") + first.join(QStringLiteral(", ")),
        QStringLiteral("        , ") + second.join(QStringLiteral(", ")) + QStringLiteral(", INS_DATE, INS_SCODE)"),
        QStringLiteral("VALUES ('%1'").arg(sqlText(key.jobDate)),
    };
    lines << insertKeyLines(key);
    lines << valueLine(weights, 0, 4) << valueLine(weights, 5, 9) << valueLine(weights, 10, 11);
    // The last kind's line also carries GETDATE() for INS_DATE and the inspector for INS_SCODE,
    // closing the VALUES list.
    lines << valueLine(weights, 12, 12, QStringLiteral(", GETDATE(), '%1')").arg(sqlText(key.inspector)));
    return join(lines);
}

QString WeightUpdateStatement(const RegistrationKey &key, const KindValues &weights)
{
    // Unlike the count update, this one also rewrites CHECKER as the inspector saving now.
    QStringList lines = {
        QStringLiteral("SET NOCOUNT ON"),
        QStringLiteral("UPDATE MK_CHECK SET"),
        QStringLiteral("       CHECK_DATE = '%1'").arg(sqlText(key.checkDate)),
        QStringLiteral("       , CHECKER = '%1'").arg(sqlText(key.inspector)),
    };
    lines << setLines(weights, &DefectKind::weightColumn);
    lines << QStringLiteral("       , UP_DATE = GETDATE()");
    lines << QStringLiteral("       , UP_SCODE ='%1'").arg(sqlText(key.inspector));
    lines << updateConditionLines(key);
    return join(lines);
}

QString CountStatusStatement(const QString &rollNumber)
{
    // The prefix ends with a blank rather than a line end, so SET NOCOUNT ON shares the UPDATE's
    // first line.
    return QStringLiteral("SET NOCOUNT ON ") + WeightStatusStatement(rollNumber);
}

QString WeightStatusStatement(const QString &rollNumber)
{
    // The match is on ROLL_NUM alone, so every production row of the number is marked, the same
    // rows RollStatusQuery reads.
    return join({QStringLiteral("UPDATE MK_DAYMAKE SET"), QStringLiteral("       CHK_STATUS = 'Y'"),
                 QStringLiteral("WHERE ROLL_NUM = '%1' ").arg(sqlText(rollNumber))});
}
