#pragma once

#include <QString>

// An inspector as the grid and the roll-number panel show it: the name over the code in
// brackets. The roll card later reads the eight-character code back from just before the ")".
inline QString inspectorLabel(const QString &name, const QString &code)
{
    return name.trimmed() + QStringLiteral("\r\n(") + code.trimmed() + QLatin1Char(')');
}
