/*
 * Lays out the on-screen keys on picture4. There are 27 letter keys in rows of ten, ten and seven,
 * a four-by-three digit block on the right, and a tall backspace key one step to its left. All
 * keys are then kept from taking focus.
 */
#include "app/window_builders.h"
#include "kit/control_factory.h"
#include "kit/controls.h"

#include <QPushButton>

using namespace controls;

namespace {
constexpr int kRowTop[3] = {12, 70, 128};
constexpr int kLetterLeft = 12;
constexpr int kKeyStep = 58;
constexpr int kBackspaceLeft = 650;
constexpr int kDigitLeft = 708;

// The keys only type into the box that had the focus last; they never take it themselves.
void keepFocusAway(QPushButton *key)
{
    key->setFocusPolicy(Qt::NoFocus);
    // A held key gives a single click, not a stream of repeated characters.
    key->setAutoRepeat(false);
}
} // namespace

void buildKeypad(Controls &ui, QWidget *picture4)
{
    for (int i = 0; i <= 25; ++i) {
        // Example: i = 23 gives row 2 and col 3, so the key sits at x = 12 + 3 × 58 = 186 and y =
        // 128.
        const int row = i < 10 ? 0 : (i < 20 ? 1 : 2);
        const int col = i < 10 ? i : (i < 20 ? i - 10 : i - 20);
        ui.BTN_STR[i] = pictureButton(picture4, indexed("BTN_STR", i), {kLetterLeft + col * kKeyStep, kRowTop[row]});
    }
    // Indices 20 to 25 fill columns 0 to 5 of the third row, so key 26 takes column 6, at x = 12 +
    // 6 × 58 = 360.
    ui.BTN_STR[26] = pictureButton(picture4, indexed("BTN_STR", 26), {kLetterLeft + 6 * kKeyStep, kRowTop[2]});

    // 7 8 9 - / 4 5 6 . / 1 2 3 0, with the tall backspace key on the left.
    const int digitRows[3][4] = {{7, 8, 9, 10}, {4, 5, 6, 11}, {1, 2, 3, 0}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // The table maps a grid cell to an array index. Row 0, col 3 puts BTN_NUM[10] at x =
            // 708 + 3 × 58 = 882, y = 12.
            const int index = digitRows[row][col];
            ui.BTN_NUM[index] =
                pictureButton(picture4, indexed("BTN_NUM", index), {kDigitLeft + col * kKeyStep, kRowTop[row]});
        }
    // x 650 is exactly one key step (58) left of the digit block at 708.
    ui.BTN_NUM[12] = pictureButton(picture4, indexed("BTN_NUM", 12), {kBackspaceLeft, kRowTop[0]});

    // These loops visit each element of both arrays, so each element must already be created
    // above.
    for (QPushButton *key : ui.BTN_STR)
        keepFocusAway(key);
    for (QPushButton *key : ui.BTN_NUM)
        keepFocusAway(key);
}
