#pragma once

#include <QString>

// A text value for a place between single quotes in a statement: a quote inside it is doubled,
// so the value can never end the literal or change the statement around it.
inline QString sqlText(const QString &value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return escaped;
}
