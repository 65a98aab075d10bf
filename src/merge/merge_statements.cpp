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

// Not merged, read as the lookup reads it: no "M", an ADD_KG that rounds to 0 (NULL counts 0),
// no partner in NOTE.
const QStringList kStillUnmerged = {
    QStringLiteral("AND ISNULL(CHK_STATUS, '') <> 'M'"),
    QStringLiteral("AND ABS(ISNULL(ADD_KG, 0)) <= 0.5"),
    QStringLiteral("AND ISNULL(NOTE, '') = ''"),
};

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

QString cancelBaseRollStatement(const QString &baseRoll)
{
    return joined({
        QStringLiteral("UPDATE MK_DAYMAKE SET"),
        QStringLiteral("ADD_KG = '0'"),
        QStringLiteral(", NOTE = NULL"),
        QStringLiteral("WHERE ROLL_NUM = ") + quoted(baseRoll) + QLatin1Char(' '),
    });
}

QString cancelMergedRollStatement(const QString &mergedRoll)
{
    return joined({
        QStringLiteral("UPDATE MK_DAYMAKE SET"),
        QStringLiteral("CHK_STATUS = 'Y'"),
        QStringLiteral(", NOTE = NULL"),
        QStringLiteral("WHERE ROLL_NUM = ") + quoted(mergedRoll) + QLatin1Char(' '),
        QStringLiteral("AND CHK_STATUS = 'M'"),
    });
}

bool writeRollPair(DbQuery &query, const QString &baseStatement, const QString &mergedStatement)
{
    DbTransaction transaction(query);
    if (!transaction.begun())
        return false;
    for (const QString *statement : {&baseStatement, &mergedStatement}) {
        if (!query.ExecuteStatement(*statement) || query.RowsAffected() != 1)
            return false;
    }
    return transaction.commit();
}
