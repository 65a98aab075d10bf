#include "merge/merge.h"

#include "db/production_tables.h"
#include "keypad/input_targets.h"
#include "keypad/keypad.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "merge/merge_labels.h"
#include "text/blank_trim.h"

#include <QLabel>
#include <QPushButton>

Merge::Merge(StationWindow &window, Keypad &keypad, Registration &registration) : w(window), registration_(registration)
{
    Controls &ui = w.ui;
    // The button stands on the roll card; what it does belongs to the merge.
    QObject::connect(ui.BtnFAB_MERGE, &QPushButton::clicked, &guard_, [this] { BtnFAB_MERGE_Click(); });
    for (int i = 0; i < 2; ++i) {
        QObject::connect(ui.TXTMEG_BARCODE[i], &TextBox::keyDown, &guard_,
                         [this, i](int key) { TXTMEG_BARCODE_KeyDown(i, key); });
        QObject::connect(ui.CmdMer_OK[i], &QPushButton::clicked, &guard_, [this, i] { CmdMer_OK_Click(i); });
        QObject::connect(ui.CmdMer_Cancel[i], &QPushButton::clicked, &guard_, [this, i] { CmdMer_Cancel_Click(i); });
    }
    QObject::connect(ui.CmdMer_Cancel1, &QPushButton::clicked, &guard_, [this] { CmdMer_Cancel1_Click(); });
    QObject::connect(ui.CmdMer_OK1, &QPushButton::clicked, &guard_, [this] { CmdMer_OK1_Click(); });
    QObject::connect(ui.CMD_DEL, &QPushButton::clicked, &guard_, [this] { CMD_DEL_Click(); });
    // A roll number keyed on the touch keypad is looked up at its 13th character.
    keypad.registerTarget(QLatin1String(input_target::kMerge),
                          {KeyRules::RollNumber,
                           [this](TextBox &box) {
                               if (rtrimBlanks(box.text()).size() == production::kRollNumberLength)
                                   TXTMEG_BARCODE_KeyDown(w.vars.keypadTarget.InputIndex, Qt::Key_Return);
                           },
                           {}});

    // Database texts are shown as they are; a "<" in a customer name is not markup.
    for (int side : {kBaseSide, kMergedSide}) {
        for (int i = merge_label::kFirstValue; i <= merge_label::kLastCode; ++i)
            valueLabel(side, i)->setTextFormat(Qt::PlainText);
    }
}
