/*
 * Maps a key's index to the one character it types, or an empty string for any other index.
 */
#include "keypad/key_characters.h"

QString digitKeyCharacter(int index)
{
    if (index >= 0 && index <= 9)
        return QString(QChar(u'0' + index));
    if (index == 10)
        return QStringLiteral("-");
    if (index == 11)
        return QStringLiteral(".");
    return QString();
}

QString letterKeyCharacter(int index)
{
    if (index >= 0 && index <= 25)
        return QString(QChar(u'A' + index));
    return QString();
}
