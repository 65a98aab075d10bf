#include "lookup/roll_lookup.h"

#include "db/production_tables.h"
#include "keypad/input_targets.h"
#include "keypad/keypad.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "text/blank_trim.h"

#include <QLabel>
#include <QPushButton>

RollLookup::RollLookup(StationWindow &window, Keypad &keypad) : w(window)
{
    QObject::connect(w.ui.TxtBarcode, &TextBox::keyDown, [this](int key) { TxtBarcode_KeyDown(key); });
    QObject::connect(w.ui.CmdBarCode_Ok, &QPushButton::clicked, [this] { CmdBarCode_Ok_Click(); });
    QObject::connect(w.ui.CmdBarCode_Cancel, &QPushButton::clicked, [this] { CmdBarCode_Cancel_Click(); });
    // A roll number keyed on the touch keypad is looked up at its last digit.
    keypad.registerTarget(QLatin1String(input_target::kRollNumber),
                          {KeyRules::RollNumber,
                           [this](TextBox &box) {
                               if (rtrimBlanks(box.text()).size() >= production::kRollNumberLength)
                                   TxtBarcode_KeyDown(Qt::Key_Return);
                           },
                           {}});

    // The card shows database texts as they are; a "<" in a customer name must not be taken
    // for markup.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14})
        w.ui.LBDPoor[i]->setTextFormat(Qt::PlainText);
    for (int i = 34; i <= 38; ++i)
        w.ui.LBLPoor[i]->setTextFormat(Qt::PlainText);
}
