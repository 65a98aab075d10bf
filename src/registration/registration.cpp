/*
 * Wires the registration panels to their handlers: each defect row's key and frame in both panels,
 * the exit, open and save buttons, and the keypad's two input targets, whose callbacks keep the
 * panel totals. Every connection uses guard_ as its context, so Qt drops them all when the
 * Registration is destroyed.
 */
#include "registration/registration.h"

#include "keypad/input_targets.h"
#include "keypad/keypad.h"
#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"

#include <QLabel>
#include <QPushButton>

// The keypad is used only here and is not kept; window and lookup are held by reference, so both
// must outlive this object.
Registration::Registration(StationWindow &window, Keypad &keypad, RollLookup &lookup) : w(window), lookup_(lookup)
{
    Controls &ui = w.ui;
    for (int i = 0; i < kDefectKindCount; ++i) {
        // i is captured by value, so each row's controls pass their own index.
        QObject::connect(ui.CMD_SUB1[i], &QPushButton::clicked, &guard_, [this, i] { CMD_SUB1_Click(i); });
        QObject::connect(ui.SSPPoor_SUB1[i], &Panel3D::clicked, &guard_, [this, i] { SSPPoor_SUB1_Click(i); });
        QObject::connect(ui.CMD_SUB2[i], &QPushButton::clicked, &guard_, [this, i] { CMD_SUB2_Click(i); });
        QObject::connect(ui.SSPPoor_SUB2[i], &Panel3D::clicked, &guard_, [this, i] { SSPPoor_SUB2_Click(i); });
    }
    QObject::connect(ui.SPPoor_SUB1_EXIT, &QPushButton::clicked, &guard_, [this] { SPPoor_SUB1_EXIT_Click(); });
    QObject::connect(ui.SPPoor_SUB2_EXIT, &QPushButton::clicked, &guard_, [this] { SPPoor_SUB2_EXIT_Click(); });
    QObject::connect(ui.CMDPoor_EXIT, &QPushButton::clicked, &guard_, [this] { CMDPoor_EXIT_Click(); });
    QObject::connect(ui.CMDPoor_SUB1, &QPushButton::clicked, &guard_, [this] { CMDPoor_SUB1_Click(); });
    QObject::connect(ui.CMDPoor_SUB2, &QPushButton::clicked, &guard_, [this] { CMDPoor_SUB2_Click(); });
    QObject::connect(ui.SPPoor_SUB1_SAVE, &QPushButton::clicked, &guard_, [this] { SPPoor_SUB1_SAVE_Click(); });
    QObject::connect(ui.SPPoor_SUB2_SAVE, &QPushButton::clicked, &guard_, [this] { SPPoor_SUB2_SAVE_Click(); });

    // The keypad types into both panels' boxes and keeps their totals through these.
    keypad.registerTarget(QLatin1String(input_target::kCounts),
                          {KeyRules::Count, {}, [this] { recomputeCountTotal(); }});
    // Weights are typed under KeyRules::Weight; recomputeWeightTotal may empty the box just typed
    // when the sum passes the roll weight.
    keypad.registerTarget(QLatin1String(input_target::kWeights),
                          {KeyRules::Weight, {}, [this] { recomputeWeightTotal(); }});

    // Totals are numbers the station writes; the boxes stand right-aligned in a large bold font.
    for (QLabel *total : {ui.LBDPoor[12], ui.LBDPoor[13]})
        total->setTextFormat(Qt::PlainText);
}
