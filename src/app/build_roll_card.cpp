/*
 * Builds the roll card SPPoor. It holds a three-by-three grid of captions and boxed values from
 * kCardFields, a weight strip of four picture legends with big values and separator labels, five
 * hidden labels, four action keys, and then the registration panels inside the same inset panel.
 * Captions go into LBLPoor and values into LBDPoor, arrays that the registration panels also fill,
 * so the fixed indices across these files must not clash.
 */
#include "app/window_builders.h"
#include "kit/control_factory.h"
#include "kit/controls.h"
#include "kit/panel3d.h"

#include <QLabel>
#include <QPushButton>

using namespace controls;

namespace {
// A field's two indices differ where they are not kept in step, as in {8, 7} and {44, 14}.
struct CardField {
    int caption;  // LBLPoor index of the caption
    int value;    // LBDPoor index of the value
    const char *text;
    const char *placeholder;
};

// Three columns of three fields: descriptions on the left, lot and dates in the middle,
// machine, needles and roll number on the right.
constexpr CardField kCardFields[3][3] = {
    {{0, 0, "거 래 처 :", "거 래 처 :"}, {1, 1, "스 타 일 :", "1234567890"}, {2, 2, "원 단 명 :", "12345678901234"}},
    {{3, 3, "콤 보 명 :", "12345678901234"}, {4, 4, "LOT NO :", "123456"}, {5, 5, "생 산 일 :", "1234567890"}},
    {{6, 6, "호    기 :", "123456"}, {8, 7, "침    수 :", "123456"}, {44, 14, "단    번 :", "1234567890123"}},
};
} // namespace

void buildRollCard(Controls &ui, QWidget *picture1)
{
    ui.SPPoor = panel(picture1, QStringLiteral("SPPoor"), QRect(0, tw(930), tw(15255), tw(7575)));
    ui.SSPanel5 = panel(ui.SPPoor, QStringLiteral("SSPanel5"), QRect(2, 2, tw(15255) - 4, tw(7575) - 4));
    QWidget *in = ui.SSPanel5;

    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) {
            const CardField &f = kCardFields[col][row];
            // The table is read as [col][row]. Column 2, row 2 puts its caption at (680, 70) and
            // its value at x 774.
            const int x = 8 + col * 336, y = 6 + row * 32;
            ui.LBLPoor[f.caption] =
                label(in, indexed("LBLPoor", f.caption), QString::fromUtf8(f.text), QRect(x, y, 92, 30));
            ui.LBDPoor[f.value] = label(in, indexed("LBDPoor", f.value), QString::fromUtf8(f.placeholder),
                                        QRect(x + 94, y, 236, 30), Text::Value);
            showAsValueBox(ui.LBDPoor[f.value]);
        }

    // The weight strip: four legends, each with its value under it.
    ui.SSPanel7 = panel(in, QStringLiteral("SSPanel7"), QRect(6, 104, in->width() - 12, 96));
    QLabel **legends[4] = {&ui.Picture10, &ui.Picture11, &ui.Picture12, &ui.Picture13};
    const char *legendNames[4] = {"Picture10", "Picture11", "Picture12", "Picture13"};
    // Separators take LBLPoor 7, 9, 10 and 39 and are drawn 36 px left of their legend, each with
    // the text at the same position.
    const int separators[4] = {7, 9, 10, 39};
    const char *separatorText[4] = {"", "-", "=", "|"};
    for (int i = 0; i < 4; ++i) {
        const int x = 16 + i * 250;
        *legends[i] = picture(ui.SSPanel7, QString::fromLatin1(legendNames[i]), QRect(x, 4, 191, 50));
        // Legend i's value goes to LBDPoor[8 + i]. Values 9 and 11 are shown in red.
        const int value = 8 + i;
        ui.LBDPoor[value] =
            label(ui.SSPanel7, indexed("LBDPoor", value), QStringLiteral("0"), QRect(x, 56, 191, 36), Text::Big);
        ui.LBDPoor[value]->setAlignment(Qt::AlignCenter);
        if (i == 1 || i == 3)
            showInRed(ui.LBDPoor[value]);
        ui.LBLPoor[separators[i]] = label(ui.SSPanel7, indexed("LBLPoor", separators[i]),
                                          QString::fromLatin1(separatorText[i]), QRect(x - 36, 30, 30, 40), Text::Big);
        ui.LBLPoor[separators[i]]->setAlignment(Qt::AlignCenter);
    }

    const char *hiddenCaptions[5] = {"MACH_CODE", "ORD_SERL", "DAY_GUBUN", "IPT_CODE", "CHECKER"};
    // LBLPoor 34 to 38 are hidden labels in a row at y 440, 100 px apart.
    for (int i = 34; i <= 38; ++i) {
        ui.LBLPoor[i] = label(in, indexed("LBLPoor", i), QString::fromLatin1(hiddenCaptions[i - 34]),
                              QRect(8 + (i - 34) * 100, 440, 96, 24), Text::Plain);
        ui.LBLPoor[i]->hide();
    }

    // The four action keys sit 246 px apart on one row.
    const int buttonsTop = 300;
    ui.CMDPoor_SUB1 = pictureButton(in, QStringLiteral("CMDPoor_SUB1"), {40, buttonsTop});
    ui.CMDPoor_SUB2 = pictureButton(in, QStringLiteral("CMDPoor_SUB2"), {286, buttonsTop});
    ui.BtnFAB_MERGE = pictureButton(in, QStringLiteral("BtnFAB_MERGE"), {532, buttonsTop});
    ui.CMDPoor_EXIT = pictureButton(in, QStringLiteral("CMDPoor_EXIT"), {778, buttonsTop});

    // The registration totals belong to the card; the registration panels show them.
    buildRegistrationPanels(ui, in);
}
