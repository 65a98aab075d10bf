#include "registration/registration.h"

#include "kit/station_window.h"
#include "kit/text_box.h"
#include "text/number_format.h"

#include <QLabel>

namespace {

// A box that does not hold a number (typed on a keyboard) counts 0.
template <std::size_t N> double sumOf(const std::array<TextBox *, N> &boxes)
{
    double sum = 0;
    for (const TextBox *box : boxes)
        sum += numberFromText(box->text()).value_or(0);
    return sum;
}

} // namespace

void Registration::recomputeCountTotal()
{
    w.ui.LBDPoor[13]->setText(plainNumber(sumOf(w.ui.txtPoor_SUB1)));
}

void Registration::recomputeWeightTotal()
{
    // Compared as shown: 0.1 + 0.2 is the 0.3 on the screen, not a hair above it.
    const double sum = sumOf(w.ui.txtPoor_SUB2);
    const QString total = plainNumber(sum);
    // A card without a readable roll weight leaves no room for any defect weight. A sum beyond
    // the largest number has no shown form and is compared as it is, so it is refused too.
    const double rollWeight = numberFromText(w.ui.LBDPoor[8]->text()).value_or(0);
    if (numberFromText(total).value_or(sum) <= rollWeight) {
        w.ui.LBDPoor[12]->setText(total);
        return;
    }
    showOverWeightMessage(w.messages());
    const int edited = w.vars.InputIndex;
    if (edited >= 0 && edited < static_cast<int>(w.ui.txtPoor_SUB2.size()))
        w.ui.txtPoor_SUB2[edited]->writeText(QString());
    // The total is what the boxes hold now, not the last one accepted: the emptied box may have
    // held a weight before the refused key, and the total is the weight the save confirms.
    w.ui.LBDPoor[12]->setText(plainNumber(sumOf(w.ui.txtPoor_SUB2)));
}
