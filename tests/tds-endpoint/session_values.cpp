/*
 * Writes the session's @@ROWCOUNT, @@OPTIONS and @@TRANCOUNT into a statement as decimal numbers,
 * in any letter case; text without "@@" comes back as it is.
 */
#include "session_values.h"

#include <QRegularExpression>

QString withSessionValues(const QString &sql, const SessionValues &values)
{
    if (!sql.contains(QLatin1String("@@")))
        return sql;
    QString out = sql;
    // The \b leaves longer names such as @@ROWCOUNT_BIG untouched.
    out.replace(QRegularExpression(QStringLiteral("@@ROWCOUNT\\b"), QRegularExpression::CaseInsensitiveOption),
                QString::number(values.rowCount));
    out.replace(QRegularExpression(QStringLiteral("@@OPTIONS\\b"), QRegularExpression::CaseInsensitiveOption),
                QString::number(values.options));
    out.replace(QRegularExpression(QStringLiteral("@@TRANCOUNT\\b"), QRegularExpression::CaseInsensitiveOption),
                QString::number(values.transactionCount));
    return out;
}
