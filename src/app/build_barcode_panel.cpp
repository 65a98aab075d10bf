/*
 * Builds the hidden barcode popup on picture1: an outer panel, a panel inset inside it, two
 * centred blue title cells, a caption-less worker button, a large barcode entry box, OK and Cancel
 * picture buttons and a hidden label. Each control is stored in its own ui member.
 */
#include "app/window_builders.h"
#include "kit/control_factory.h"
#include "kit/controls.h"
#include "kit/panel3d.h"
#include "kit/text_box.h"

#include <QLabel>
#include <QPushButton>

using namespace controls;

void buildBarcodePanel(Controls &ui, QWidget *picture1)
{
    ui.SPBarcode = panel(picture1, QStringLiteral("SPBarcode"), QRect(tw(4800), tw(2880), tw(5835), tw(2805)));
    ui.SPBarcode->hide();
    // Inset 2 px on every side so the outer panel's edge stays visible: 2 left plus 2 right gives
    // the minus 4.
    ui.SSPanel2 = panel(ui.SPBarcode, QStringLiteral("SSPanel2"), QRect(2, 2, tw(5835) - 4, tw(2805) - 4));
    QWidget *in = ui.SSPanel2;

    ui.Label16 = label(in, QStringLiteral("Label16"), QStringLiteral("불량 등록"), QRect(8, 2, 360, 28), Text::Title);
    ui.lTitle3 = label(in, QStringLiteral("lTitle3"), QStringLiteral("검단사"), QRect(6, 34, 80, 44), Text::Bold);
    ui.lTitle4 = label(in, QStringLiteral("lTitle4"), QStringLiteral("단번"), QRect(6, 84, 80, 40), Text::Bold);
    for (QLabel *title : {ui.lTitle3, ui.lTitle4}) {
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("background: #1e4a8c; color: white; border: 1px solid #0c2a5a;"));
    }

    // The button is made with an empty caption.
    ui.LBLWORKER = button(in, QStringLiteral("LBLWORKER"), QString(), QRect(90, 32, 288, 48));
    ui.TxtBarcode = textBox(in, QStringLiteral("TxtBarcode"), QRect(90, 84, 288, 40), 13);
    // A bold 24 px monospace font replaces the box's default, so every scanned character takes the
    // same width.
    QFont fixed(QStringLiteral("monospace"));
    fixed.setPixelSize(24);
    fixed.setBold(true);
    ui.TxtBarcode->setFont(fixed);

    ui.CmdBarCode_Ok = pictureButton(in, QStringLiteral("CmdBarCode_Ok"), {0, 130});
    // Cancel sits 193 px to the right of OK; pictureButton takes only the top-left corner.
    ui.CmdBarCode_Cancel = pictureButton(in, QStringLiteral("CmdBarCode_Cancel"), {193, 130});
    ui.LBLWORK_CODE = label(in, QStringLiteral("LBLWORK_CODE"), QStringLiteral("사번"), QRect(300, 4, 70, 24));
    ui.LBLWORK_CODE->hide();
}
