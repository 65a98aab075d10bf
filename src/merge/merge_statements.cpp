#include "merge/merge_statements.h"

#include "db/db_query.h"
#include "db/db_transaction.h"
#include "db/production_tables.h"
#include "db/sql_text.h"
#include "text/blank_trim.h"
#include "text/status_code.h"

#include <QStringList>
#include <optional>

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

QString PairStateQuery(const QString &baseRoll, const QString &mergedRoll)
{
    return joined({
        QStringLiteral("SELECT ROLL_NUM, CHK_STATUS, NOTE"),
        QStringLiteral("FROM MK_DAYMAKE"),
        QStringLiteral("WHERE ROLL_NUM IN (%1, %2)").arg(quoted(baseRoll), quoted(mergedRoll)),
    });
}

namespace {

// Whether the pair stands as `after` says; nothing when the server cannot be asked.
std::optional<bool> pairStands(DbQuery &query, const PairAfter &after)
{
    if (!query.OpenQuery(PairStateQuery(after.baseRoll, after.mergedRoll))) {
        query.CloseQuery();
        return std::nullopt;
    }
    // A note names a roll as the cancel reads it: trimmed, upper case.
    const auto names = [](const QString &note, const QString &roll) { return trimBlanks(note).toUpper() == roll; };
    bool base = false;
    bool merged = false;
    bool stands = true;
    for (; !query.IsEof(); query.MoveNext()) {
        const QString roll = query.ColumnText(0);
        const QString status = query.ColumnText(1);
        const QString note = query.ColumnText(2);
        if (roll == after.mergedRoll) {
            merged = true;
            stands = stands
                     && (after.joined ? statusIs(status, production::kMerged) && names(note, after.baseRoll)
                                      : statusIs(status, production::kInspected) && trimBlanks(note).isEmpty());
        } else if (roll == after.baseRoll) {
            base = true;
            stands = stands && (after.joined ? names(note, after.mergedRoll) : trimBlanks(note).isEmpty());
        }
    }
    query.CloseQuery();
    return base && merged && stands;
}

} // namespace

bool writeRollPair(DbQuery &query, const QString &baseStatement, const QString &mergedStatement, const PairAfter &after)
{
    {
        DbTransaction transaction(query);
        if (!transaction.begun())
            return false;
        for (const QString *statement : {&baseStatement, &mergedStatement}) {
            if (!query.ExecuteCounted(*statement) || query.RowsAffected() != 1)
                return false;
        }
        if (transaction.commit())
            return true;
        if (!transaction.outcomeUnknown())
            return false;
    }
    // The link died with the commit on its way: how the pair stands now tells whether it went.
    return pairStands(query, after).value_or(false);
}
