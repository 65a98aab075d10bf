#pragma once

#include <QString>

// What each key of the touch keypad types.

// BTN_NUM(12): the tall backspace key.
inline constexpr int kBackspaceKey = 12;
// BTN_STR(26): the wide DELETE key that empties the box.
inline constexpr int kDeleteKey = 26;

// BTN_NUM(0..9) "0" to "9", (10) "-", (11) "."; backspace and unknown keys type nothing.
QString digitKeyCharacter(int index);
// BTN_STR(0..25) "A" to "Z"; DELETE and unknown keys type nothing.
QString letterKeyCharacter(int index);
