/*
 * Builds two hidden defect-entry panels on the roll card, one in EA and one in Kg. For every
 * kDefectKinds entry a panel gets a picture key, a sunken frame with a right-aligned number box,
 * and a unit label, placed by the kind's row and column. Then each panel gets a red total with
 * save and exit keys. buildOne fills the ui arrays through the PanelParts pointers, and the unit
 * labels share LBLPoor with the roll card.
 */
#include "app/window_builders.h"
#include "catalogue/defect_catalogue.h"
#include "kit/control_factory.h"
#include "kit/controls.h"
#include "kit/panel3d.h"
#include "kit/text_box.h"

#include <QLabel>
#include <QPushButton>

using namespace controls;

namespace {
constexpr int kRowStep = 58;
constexpr int kColumnStep = 326;

QPoint placeOf(const DefectKind &kind)
{
    // Row and column count from 1. Column 2, row 3 gives (4 + 326, 4 + 116) = (330, 120).
    return {4 + (kind.column - 1) * kColumnStep, 4 + (kind.row - 1) * kRowStep};
}

struct PanelParts {
    const char *panelName;
    const char *keyArray;
    const char *frameArray;
    const char *boxArray;
    const char *unit;
    std::array<QPushButton *, 13> *keys;
    std::array<Panel3D *, 13> *frames;
    std::array<TextBox *, 13> *boxes;
};

Panel3D *buildOne(Controls &ui, QWidget *card, const PanelParts &parts, bool countPanel)
{
    // The panel starts at y 204, below the roll card's field grid and weight strip, which end at y
    // 200.
    auto *p = panel(card, QString::fromLatin1(parts.panelName), QRect(2, 204, card->width() - 4, card->height() - 206));
    p->hide();
    for (int k = 0; k < kDefectKindCount; ++k) {
        const DefectKind &kind = kDefectKinds[k];
        const QPoint at = placeOf(kind);
        // On the count panel keys and frames are indexed by kind.countKey, but boxes are always
        // indexed by k. The same kind's key and box may therefore sit at different indices.
        const int keyIndex = countPanel ? kind.countKey : k;
        (*parts.keys)[keyIndex] = pictureButton(p, indexed(parts.keyArray, keyIndex), at);
        // The frame sits 194 px right of the key and the unit label 292 px right of it, each 53 px
        // tall.
        Panel3D *frame = panel(p, indexed(parts.frameArray, keyIndex), QRect(at.x() + 194, at.y() + 2, 96, 53));
        frame->setFrameShadow(QFrame::Sunken);
        (*parts.frames)[keyIndex] = frame;
        TextBox *box = textBox(frame, indexed(parts.boxArray, k), QRect(4, 4, 88, 45));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*parts.boxes)[k] = box;
        // The unit label index comes from the catalogue. Every kind writes its own LBLPoor slot,
        // so an index reused by another kind or by the card would overwrite that pointer.
        const int unitLabel = countPanel ? kind.countUnitLabel : kind.weightUnitLabel;
        ui.LBLPoor[unitLabel] = label(p, indexed("LBLPoor", unitLabel), QString::fromLatin1(parts.unit),
                                      QRect(at.x() + 292, at.y() + 2, 36, 53));
    }
    return p;
}
} // namespace

void buildRegistrationPanels(Controls &ui, QWidget *card)
{
    ui.SPPoor_SUB1 = buildOne(ui, card,
                              {"SPPoor_SUB1", "CMD_SUB1", "SSPPoor_SUB1", "txtPoor_SUB1", "EA", &ui.CMD_SUB1,
                               &ui.SSPPoor_SUB1, &ui.txtPoor_SUB1},
                              true);
    ui.SPPoor_SUB2 = buildOne(ui, card,
                              {"SPPoor_SUB2", "CMD_SUB2", "SSPPoor_SUB2", "txtPoor_SUB2", "Kg", &ui.CMD_SUB2,
                               &ui.SSPPoor_SUB2, &ui.txtPoor_SUB2},
                              false);

    // Totals under the third column, left of the save and exit keys.
    struct Total {
        QWidget *panel;
        int caption;
        const char *text;
        int value;
        const char *save;
        const char *exit;
        QPushButton **saveButton;
        QPushButton **exitButton;
    };
    // Fixed slots: EA uses caption LBLPoor[41] with value LBDPoor[13], and Kg uses LBLPoor[40]
    // with LBDPoor[12].
    const Total totals[2] = {
        {ui.SPPoor_SUB1, 41, "정단(EA) :", 13, "SPPoor_SUB1_SAVE", "SPPoor_SUB1_EXIT", &ui.SPPoor_SUB1_SAVE,
         &ui.SPPoor_SUB1_EXIT},
        {ui.SPPoor_SUB2, 40, "불량(Kg) :", 12, "SPPoor_SUB2_SAVE", "SPPoor_SUB2_EXIT", &ui.SPPoor_SUB2_SAVE,
         &ui.SPPoor_SUB2_EXIT},
    };
    for (const Total &t : totals) {
        // The totals take the third column's fourth row: x = 4 + 652 = 656, y = 4 + 174 = 178.
        const int x = 4 + 2 * kColumnStep, y = 4 + 3 * kRowStep;
        ui.LBLPoor[t.caption] =
            label(t.panel, indexed("LBLPoor", t.caption), QString::fromUtf8(t.text), QRect(x, y + 20, 80, 40));
        ui.LBDPoor[t.value] =
            label(t.panel, indexed("LBDPoor", t.value), QStringLiteral("0"), QRect(x + 80, y + 20, 72, 40), Text::Big);
        for (QLabel *l : {ui.LBLPoor[t.caption], ui.LBDPoor[t.value]})
            showInRed(l);
        *t.saveButton = pictureButton(t.panel, QString::fromLatin1(t.save), {t.panel->width() - 197, y});
        *t.exitButton = pictureButton(t.panel, QString::fromLatin1(t.exit), {t.panel->width() - 197, y + 56});
    }
}
