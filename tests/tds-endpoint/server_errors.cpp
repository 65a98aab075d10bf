#include "server_errors.h"

#include <QRegularExpression>

ServerError serverErrorFor(const QString &sqliteMessage)
{
    struct Rule {
        const char *pattern;
        qint32 number;
        const char *message;  // %1: the first captured name
    };
    // The endpoint's own column rules raise SQL Server's number and message themselves.
    static const QRegularExpression own(QStringLiteral("^endpoint (\\d+): (.*)$"));
    if (const QRegularExpressionMatch m = own.match(sqliteMessage); m.hasMatch())
        return {m.captured(1).toInt(), m.captured(2)};
    // SQL Server tells a reserved word out of place apart from any other token.
    static const QRegularExpression
        nearKeyword(QStringLiteral(
                        "near \"(ALL|AND|ANY|AS|ASC|BEGIN|BETWEEN|BY|CASE|COMMIT|CREATE|CROSS|DECLARE|DELETE|DESC|"
                        "DISTINCT|DROP|ELSE|END|EXISTS|FROM|FULL|GROUP|HAVING|IF|IN|INNER|INSERT|INTO|IS|JOIN|LEFT|"
                        "LIKE|NOT|NULL|ON|OR|ORDER|OUTER|RIGHT|ROLLBACK|SELECT|SET|TABLE|THEN|TOP|UNION|UPDATE|"
                        "VALUES|WHEN|WHERE|WITH)\": syntax error"),
                    QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = nearKeyword.match(sqliteMessage); m.hasMatch())
        return {156, QStringLiteral("Incorrect syntax near the keyword '%1'.").arg(m.captured(1))};
    static const Rule rules[] = {
        {"no such table: (?:\\w+\\.)?(\\w+)", 208, "Invalid object name '%1'."},
        {"no such column: (?:\\w+\\.)?(\\w+)", 207, "Invalid column name '%1'."},
        {"near \"([^\"]*)\": syntax error", 102, "Incorrect syntax near '%1'."},
        {"(database is locked|database table is locked)", 1222, "Lock request time out period exceeded."},
        {"UNIQUE constraint failed: (\\S+)", 2627,
         "Violation of PRIMARY KEY constraint. Cannot insert duplicate key in object '%1'."},
        {"NOT NULL constraint failed: (\\S+)", 515, "Cannot insert the value NULL into column '%1'."},
    };
    for (const Rule &rule : rules) {
        const QRegularExpressionMatch m = QRegularExpression(QLatin1StringView(rule.pattern)).match(sqliteMessage);
        if (!m.hasMatch())
            continue;
        const QString message = QString::fromLatin1(rule.message);
        return {rule.number, message.contains(QLatin1String("%1")) ? message.arg(m.captured(1)) : message};
    }
    // What a trigger raises, and anything else: a user error as RAISERROR would send it.
    return {50000, sqliteMessage};
}
