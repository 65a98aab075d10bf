#pragma once

#include <QString>

// Every message box of the station goes through this interface; tests put a recorder in its
// place that also answers the Yes/No questions.
class MessageBoxes {
public:
    enum class Icon { None, Error, Exclamation, Information, Question };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    virtual ~MessageBoxes() = default;
    virtual Answer show(const QString &title, const QString &text, Icon icon, Buttons buttons) = 0;

    Answer ok(const QString &title, const QString &text, Icon icon) { return show(title, text, icon, Buttons::Ok); }
};

// The title of a message that has none of its own.
inline const QString kApplicationTitle = QStringLiteral("DIVADEROV");

// Korean line, blank line, second line: the layout of every two-language message.
inline QString twoLanguageText(const QString &korean, const QString &second)
{
    return korean + QStringLiteral("\r\n\r\n") + second;
}
