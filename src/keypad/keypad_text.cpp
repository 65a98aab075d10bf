#include "keypad/keypad.h"

#include <QLineEdit>
#include <algorithm>

// A box's length limit holds for typing on a keyboard only. The keypad writes the box as code
// does, so a roll-number box may hold a 14th key after a refused 13-character number, and that
// longer number is looked up too. The keyboard's limit is back as soon as the text fits it.
void Keypad::writeBoxText(QLineEdit *box, const QString &text)
{
    const int typedLimit = typedLimits_.value(box, box->maxLength());
    box->setMaxLength(std::max(typedLimit, static_cast<int>(text.size())));
    box->setText(text);
}
