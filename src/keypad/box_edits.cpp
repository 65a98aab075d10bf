#include "keypad/box_edits.h"

#include "lookup/blank_trim.h"

QString appendKey(const QString &text, const QString &key)
{
    return trimBlanks(text) + key;
}

QString backspaceText(const QString &text)
{
    const QString kept = rtrimBlanks(text);
    return kept.isEmpty() ? QString() : kept.chopped(1);
}

QString countBoxKey(const QString &text, const QString &key)
{
    const QString trimmed = trimBlanks(text);
    if (key == QLatin1String(".") || key == QLatin1String("-") || trimmed.size() > 3)
        return trimmed;
    return trimmed + key;
}

QString weightBoxKey(const QString &text, const QString &key)
{
    const QString trimmed = trimBlanks(text);
    if (key == QLatin1String("-"))
        return trimmed;
    const bool secondPoint = key == QLatin1String(".") && text.contains(QLatin1Char('.'));
    if (trimmed.size() > 4 || secondPoint)
        return trimmed;
    if (trimmed.isEmpty() && key == QLatin1String("."))
        return QStringLiteral("0.");
    return trimmed + key;
}
