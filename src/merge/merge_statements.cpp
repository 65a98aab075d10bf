#include "merge/merge_statements.h"

#include "db/db_query.h"
#include "db/db_transaction.h"
#include "db/sql_text.h"

#include <QStringList>

namespace {

QString quoted(const QString &value)
{
    return QLatin1Char('\'') + sqlText(value) + QLatin1Char('\'');
}

QString joined(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// Never a shipped roll, whatever another program did since the lookup.
const QString kNotShipped = QStringLiteral("AND ISNULL(CHULHA_STATUS, '') <> 'Y'");

// Not merged, read as the lookup reads it: no "M", an ADD_KG that rounds to 0 (NULL counts 0),
// no partner in NOTE. The range test rather than ABS(): an ADD_KG that is not a number is no
// number between the bounds on either backend (SQL Server refuses to convert it, SQLite ranks
// text above every number), where the embedded ABS('abc') would read it as 0.
const QStringList kStillUnmerged = {
    kNotShipped,
    QStringLiteral("AND ISNULL(CHK_STATUS, '') <> 'M'"),
    QStringLiteral("AND ISNULL(ADD_KG, 0) BETWEEN -0.5 AND 0.5"),
    QStringLiteral("AND ISNULL(NOTE, '') = ''"),
};

// A column's roll number as the panel compares them: trimmed, upper case.
QString namedRoll(const QString &column)
{
    return QStringLiteral("UPPER(LTRIM(RTRIM(ISNULL(%1, ''))))").arg(column);
}

} // namespace

QString mergeBaseRollStatement(const QString &netWeight, const QString &mergedBoxText, const QString &baseRoll)
{
    return joined(QStringList{
                      QStringLiteral("UPDATE MK_DAYMAKE SET"),
                      QStringLiteral("ADD_KG = ") + quoted(netWeight),
                      QStringLiteral(", NOTE = ") + quoted(mergedBoxText),
                      QStringLiteral("WHERE ROLL_NUM = ") + quoted(baseRoll),
                  }
                  + kStillUnmerged);
}

QString mergeMergedRollStatement(const QString &baseBoxText, const QString &mergedRoll)
{
    return joined(QStringList{
                      QStringLiteral("UPDATE MK_DAYMAKE SET"),
                      QStringLiteral("CHK_STATUS = 'M'"),
                      QStringLiteral(", NOTE = ") + quoted(baseBoxText),
                      QStringLiteral("WHERE  ROLL_NUM = ") + quoted(mergedRoll),
                  }
                  + kStillUnmerged);
}

QString cancelBaseRollStatement(const QString &baseRoll, const QString &mergedRoll)
{
    return joined({
        QStringLiteral("UPDATE MK_DAYMAKE SET"),
        QStringLiteral("ADD_KG = '0'"),
        QStringLiteral(", NOTE = NULL"),
        QStringLiteral("WHERE ROLL_NUM = ") + quoted(baseRoll) + QLatin1Char(' '),
        kNotShipped,
        QStringLiteral("AND ") + namedRoll(QStringLiteral("NOTE")) + QStringLiteral(" = ") + quoted(mergedRoll),
        // The merged roll still names this one back; its own statement comes second.
        QStringLiteral("AND EXISTS (SELECT 1 FROM MK_DAYMAKE M WHERE M.ROLL_NUM = ") + quoted(mergedRoll),
        QStringLiteral("AND M.CHK_STATUS = 'M' AND ISNULL(M.CHULHA_STATUS, '') <> 'Y'"),
        QStringLiteral("AND ") + namedRoll(QStringLiteral("M.NOTE")) + QStringLiteral(" = ") + quoted(baseRoll)
            + QLatin1Char(')'),
    });
}

QString cancelMergedRollStatement(const QString &mergedRoll, const QString &baseRoll)
{
    return joined({
        QStringLiteral("UPDATE MK_DAYMAKE SET"),
        QStringLiteral("CHK_STATUS = 'Y'"),
        QStringLiteral(", NOTE = NULL"),
        QStringLiteral("WHERE ROLL_NUM = ") + quoted(mergedRoll) + QLatin1Char(' '),
        QStringLiteral("AND CHK_STATUS = 'M'"),
        kNotShipped,
        QStringLiteral("AND ") + namedRoll(QStringLiteral("NOTE")) + QStringLiteral(" = ") + quoted(baseRoll),
    });
}

bool writeRollPair(DbQuery &query, const QString &baseStatement, const QString &mergedStatement)
{
    DbTransaction transaction(query);
    if (!transaction.begun())
        return false;
    for (const QString *statement : {&baseStatement, &mergedStatement}) {
        if (!query.ExecuteCounted(*statement) || query.RowsAffected() != 1)
            return false;
    }
    return transaction.commit();
}
