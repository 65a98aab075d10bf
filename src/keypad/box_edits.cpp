/*
 * Text rules for the touch keypad: each function takes a box's current text and one key and
 * returns the new text, and digitKeyEdit and letterKeyEdit choose among them by the box's
 * KeyRules.
 */
#include "keypad/box_edits.h"

#include "text/blank_trim.h"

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
    // The length is checked before the key is added, so "123" plus "4" gives four digits and any
    // fifth key is refused.
    if (key == QLatin1String(".") || key == QLatin1String("-") || trimmed.size() > 3)
        return trimmed;
    return trimmed + key;
}

QString weightBoxKey(const QString &text, const QString &key)
{
    const QString trimmed = trimBlanks(text);
    if (key == QLatin1String("-"))
        return trimmed;
    // A point already in the box refuses a second one, so "1.5" plus "." stays "1.5".
    const bool secondPoint = key == QLatin1String(".") && text.contains(QLatin1Char('.'));
    if (trimmed.size() > 4 || secondPoint)
        return trimmed;
    // An empty box given "." becomes "0.", so the keys ".", "5" read "0.5".
    if (trimmed.isEmpty() && key == QLatin1String("."))
        return QStringLiteral("0.");
    return trimmed + key;
}

QString digitKeyEdit(KeyRules rules, const QString &text, const QString &key, bool backspace)
{
    switch (rules) {
    case KeyRules::Password:
        return backspace ? QString() : appendKey(text, key);
    case KeyRules::RollNumber:
        return backspace ? backspaceText(text) : appendKey(text, key);
    case KeyRules::Count:
        return backspace ? backspaceText(text) : countBoxKey(text, key);
    case KeyRules::Weight:
        return backspace ? backspaceText(text) : weightBoxKey(text, key);
    }
    return text;
}

std::optional<QString> letterKeyEdit(KeyRules rules, const QString &text, const QString &letter, bool erase)
{
    if (erase)
        return QString();
    if (rules == KeyRules::Password || rules == KeyRules::RollNumber)
        return appendKey(text, letter);
    return std::nullopt;
}
