#pragma once

#include "keypad/keypad.h"

#include <QString>
#include <optional>

// How one key changes the text of the box it types into. Blanks typed on a keyboard are dropped
// at both ends by every key that adds a character, and only those.

// The text trimmed, then the key's character (none for a key that types nothing).
QString appendKey(const QString &text, const QString &key);
// The last character before any trailing blanks goes; blanks in front stay.
QString backspaceText(const QString &text);
// A piece-count box: digits only, and no more than four of them.
QString countBoxKey(const QString &text, const QString &key);
// A defect-weight box: no "-", at most one ".", at most five characters, and a weight begun
// with the point starts as "0.".
QString weightBoxKey(const QString &text, const QString &key);

// A digit-block key (digit, "-", ".", or backspace) on a box of the given rules. Backspace takes
// a whole password: the masked box cannot show what one key would undo.
QString digitKeyEdit(KeyRules rules, const QString &text, const QString &key, bool backspace);
// A letter-block key (a letter, or DELETE, which empties the box); nothing where the box takes
// no letters.
std::optional<QString> letterKeyEdit(KeyRules rules, const QString &text, const QString &letter, bool erase);
