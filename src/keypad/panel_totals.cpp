#include "keypad/keypad.h"

#include "app/frmfac.h"
#include "app/message_boxes.h"
#include "app/text_box.h"
#include "lookup/number_format.h"

#include <QLabel>

namespace {

// A box that does not hold a number (typed on a keyboard) counts 0.
template <std::size_t N>
double sumOf(const std::array<TextBox *, N> &boxes)
{
    double sum = 0;
    for (const TextBox *box : boxes)
        sum += numberFromText(box->text()).value_or(0);
    return sum;
}

void showOverWeightMessage(MessageBoxes &messages)
{
    messages.ok(QStringLiteral("Server Error"),
                twoLanguageText(QStringLiteral("불량 중량이 전체 중량보다 큽니다. 등록된 불량 중량을 삭제 합니다"),
                                QStringLiteral("Trong luong hang loi lon hon trong luong cuon vai.")),
                MessageBoxes::Icon::Error);
}

} // namespace

void Keypad::recomputeCountTotal()
{
    w.ui.LBDPoor[13]->setText(plainNumber(sumOf(w.ui.txtPoor_SUB1)));
}

void Keypad::recomputeWeightTotal()
{
    // Compared as shown: 0.1 + 0.2 is the 0.3 on the screen, not a hair above it.
    const QString total = plainNumber(sumOf(w.ui.txtPoor_SUB2));
    // A card without a readable roll weight leaves no room for any defect weight.
    const double rollWeight = numberFromText(w.ui.LBDPoor[8]->text()).value_or(0);
    if (numberFromText(total).value_or(0) > rollWeight) {
        showOverWeightMessage(w.messages());
        const int edited = w.vars.InputIndex;
        if (edited >= 0 && edited < static_cast<int>(w.ui.txtPoor_SUB2.size()))
            w.ui.txtPoor_SUB2[edited]->writeText(QString());
        return;
    }
    w.ui.LBDPoor[12]->setText(total);
}
