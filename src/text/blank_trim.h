#pragma once

#include <QString>

// The station trims blanks only: a CR LF inside an inspector label or a tab typed into a box is
// part of the text, unlike what QString::trimmed() would remove.

inline QString rtrimBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

inline QString ltrimBlanks(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    return text.mid(start);
}

inline QString trimBlanks(const QString &text)
{
    return ltrimBlanks(rtrimBlanks(text));
}
