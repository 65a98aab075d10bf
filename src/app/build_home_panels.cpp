/*
 * Builds two panels in the same rectangle on picture1. SP1 holds an inset picture frame. SP2 holds
 * a two-line prompt, a masked and centred password box, and an exit key. Both use kHomeRect and
 * kInnerRect, so they cover the same area.
 */
#include "app/window_builders.h"
#include "kit/control_factory.h"
#include "kit/controls.h"
#include "kit/panel3d.h"
#include "kit/text_box.h"

#include <QLabel>
#include <QPushButton>

using namespace controls;

namespace {
const QRect kHomeRect(tw(3070), tw(990), tw(9030), tw(7125));
// Panel-relative: kHomeRect's size less 6 px on each side, which is where the minus 12 comes from.
const QRect kInnerRect(6, 6, tw(9030) - 12, tw(7125) - 12);
} // namespace

void buildHomePanels(Controls &ui, QWidget *picture1)
{
    ui.SP1 = panel(picture1, QStringLiteral("SP1"), kHomeRect);
    ui.SSPanel3 = panel(ui.SP1, QStringLiteral("SSPanel3"), kInnerRect);
    // Inset a further 4 px inside SSPanel3, taking 8 px off each dimension.
    ui.Picture2 =
        picture(ui.SSPanel3, QStringLiteral("Picture2"), QRect(QPoint(4, 4), kInnerRect.size() - QSize(8, 8)));

    ui.SP2 = panel(picture1, QStringLiteral("SP2"), kHomeRect);
    ui.SSPanel6 = panel(ui.SP2, QStringLiteral("SSPanel6"), kInnerRect);
    ui.Label13[0] = label(ui.SSPanel6, indexed("Label13", 0), QStringLiteral("비밀번호를 입력하십시오."),
                          QRect(40, 90, 510, 40), Text::Title);
    ui.Label13[1] = label(ui.SSPanel6, indexed("Label13", 1), QStringLiteral("Please enter password."),
                          QRect(40, 135, 510, 36), Text::Title);
    // Centres both caption lines; the loop covers the two elements assigned just above.
    for (QLabel *l : ui.Label13)
        l->setAlignment(Qt::AlignCenter);
    ui.TXTPW = textBox(ui.SSPanel6, QStringLiteral("TXTPW"), QRect(170, 200, 250, 56));
    ui.TXTPW->setEchoMode(QLineEdit::Password);
    ui.TXTPW->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // one "*" a character
    ui.TXTPW->setAlignment(Qt::AlignCenter);
    // The code is typed on the keypad; no input method may compose it.
    ui.TXTPW->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui.cmdEXIT = pictureButton(ui.SSPanel6, QStringLiteral("cmdEXIT"), {200, 290});
}
