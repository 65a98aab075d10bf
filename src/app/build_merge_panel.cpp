/*
 * Builds the merge screen. Two stacked side panels come from buildSide, index 0 into LBLSTD and
 * index 1 into LBLMRG. Each side gets an entry box with OK and Cancel keys, eight captions with
 * their values in a four-by-two grid, and four hidden code labels. Then come three totals in a
 * row, three bottom keys, and the initial disabling of side 1 and of two bottom keys. buildSide
 * writes labels through put, which picks its target array by which pointer the caller passed, so
 * the caller must pass exactly one non-null array.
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
const char *const kCaptions[8] = {"거 래 처 :", "스 타 일 :",   "원 단 명 :",   "콤 보 명 :",
                                  "LOT NO :",   "생산량(Kg) :", "불 량 (Kg) :", "실중량 (Kg) :"};
const char *const kHiddenCaptions[4] = {"YARN", "TG", "TF", "TFS"};

// One roll's column: entry box with its buttons, then captions 0-7 beside values 8-15 and the
// hidden yarn and fabric codes 16-19.
void buildSide(Controls &ui, Panel3D *side, int index, std::array<QLabel *, 35> *std, std::array<QLabel *, 23> *mrg)
{
    // The object-name prefix follows index, while put follows the pointer. The callers pair index
    // 0 with LBLSTD and index 1 with LBLMRG.
    const char *array = index == 0 ? "LBLSTD" : "LBLMRG";
    // If std is non-null it always wins; mrg is only dereferenced when std is null.
    auto put = [&](int i, QLabel *l) {
        if (std)
            (*std)[i] = l;
        else
            (*mrg)[i] = l;
    };
    QLabel *title = label(side, QString::fromLatin1(index == 0 ? "LBLSTD_FAB" : "LBLMRG_FAB"),
                          QString::fromUtf8(index == 0 ? "기준원단 :" : "병합원단 :"), QRect(10, 10, 120, 40),
                          Text::Title);
    (index == 0 ? ui.LBLSTD_FAB : ui.LBLMRG_FAB) = title;
    ui.TXTMEG_BARCODE[index] = textBox(side, indexed("TXTMEG_BARCODE", index), QRect(134, 8, 250, 44), 13);
    ui.TXTMEG_BARCODE[index]->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferUppercase);
    ui.CmdMer_OK[index] = pictureButton(side, indexed("CmdMer_OK", index), {400, 4});
    ui.CmdMer_Cancel[index] = pictureButton(side, indexed("CmdMer_Cancel", index), {600, 4});

    for (int i = 0; i < 8; ++i) {
        // Example: i = 6 gives x = 10 + 2 × 246 = 502 and y = 64 + 44 = 108; its value label
        // starts at x + 102 = 604.
        const int x = 10 + (i % 4) * 246, y = 64 + (i / 4) * 44;
        // In the right column the produced-weight caption is an element of the left array.
        const bool borrowed = index == 1 && i == 5;
        QLabel *caption = label(side, borrowed ? indexed("LBLSTD", 34) : indexed(array, i),
                                QString::fromUtf8(kCaptions[i]), QRect(x, y, 100, 38));
        if (borrowed)
            ui.LBLSTD[34] = caption;
        else
            put(i, caption);
        // Values 8 to 12 start with the first caption's text, and values 13 to 15 with "0".
        QLabel *value = fitLabel(side, indexed(array, i + 8), QString::fromUtf8(i < 5 ? "거 래 처 :" : "0"),
                                 QRect(x + 102, y, 138, 38), Text::Value);
        showAsValueBox(value);
        put(i + 8, value);
    }
    // Hidden labels 16 to 19 sit in one row at y 150, 80 px apart, for example 18 at x 170.
    for (int i = 16; i <= 19; ++i) {
        QLabel *hidden = label(side, indexed(array, i), QString::fromLatin1(kHiddenCaptions[i - 16]),
                               QRect(10 + (i - 16) * 80, 150, 76, 24), Text::Plain);
        hidden->hide();
        put(i, hidden);
    }
}
} // namespace

void buildMergePanel(Controls &ui, QWidget *picture1)
{
    ui.SPFAB_MERGE = panel(picture1, QStringLiteral("SPFAB_MERGE"), QRect(0, tw(930), tw(15255), tw(7575)));
    ui.SSPanel4 = panel(ui.SPFAB_MERGE, QStringLiteral("SSPanel4"), QRect(2, 2, tw(15255) - 4, tw(7575) - 4));
    QWidget *in = ui.SSPanel4;

    // The two sides are 176 px tall each. The second starts at 188 = 6 + 176 + 6, leaving a 6 px
    // gap.
    ui.SPSTD = panel(in, QStringLiteral("SPSTD"), QRect(6, 6, in->width() - 12, 176));
    ui.SP_MRG = panel(in, QStringLiteral("SP_MRG"), QRect(6, 188, in->width() - 12, 176));
    buildSide(ui, ui.SPSTD, 0, &ui.LBLSTD, nullptr);
    buildSide(ui, ui.SP_MRG, 1, nullptr, &ui.LBLMRG);

    struct Sum {
        QLabel **caption;
        const char *captionName;
        const char *text;
        QLabel **value;
        const char *valueName;
    };
    // Each total names the slot for its caption, its object name and text, and the slot for its
    // value. The captions use indices 20 and 22, above the 0 to 19 that buildSide fills.
    const Sum sums[3] = {
        {&ui.LBLSTD[20], "LBLSTD(20)", "생산량계(Kg) :", &ui.LBLMake, "LBLMake"},
        {&ui.LBLMRG[20], "LBLMRG(20)", "불량계 (Kg) :", &ui.LBLBad, "LBLBad"},
        {&ui.LBLMRG[22], "LBLMRG(22)", "실중량 계(Kg) :", &ui.LBLTot, "LBLTot"},
    };
    for (int i = 0; i < 3; ++i) {
        // The three totals start at x 16, 346 and 676; each value label sits 156 px right of its
        // caption.
        const int x = 16 + i * 330;
        *sums[i].caption = label(in, QString::fromLatin1(sums[i].captionName), QString::fromUtf8(sums[i].text),
                                 QRect(x, 372, 152, 40), Text::Title);
        *sums[i].value = label(in, QString::fromLatin1(sums[i].valueName), QStringLiteral("0"),
                               QRect(x + 156, 372, 150, 40), Text::Big);
    }
    showInRed(ui.LBLBad);

    ui.CmdMer_OK1 = pictureButton(in, QStringLiteral("CmdMer_OK1"), {180, 430});
    ui.CMD_DEL = pictureButton(in, QStringLiteral("CMD_DEL"), {411, 430});
    ui.CmdMer_Cancel1 = pictureButton(in, QStringLiteral("CmdMer_Cancel1"), {642, 430});

    // Only side 0 and the final cancel key start enabled.
    for (QWidget *off : std::initializer_list<QWidget *>{ui.TXTMEG_BARCODE[1], ui.CmdMer_OK[1], ui.CmdMer_Cancel[1],
                                                         ui.CmdMer_OK1, ui.CMD_DEL})
        off->setEnabled(false);
}
