#include "registration/registration.h"

#include "db/db_query.h"
#include "db/db_read_ahead.h"
#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "registration/registration_values.h"
#include "text/number_format.h"

#include <QLabel>

namespace {

template <std::size_t N> BoxTexts textsOf(const std::array<TextBox *, N> &boxes)
{
    BoxTexts texts;
    for (int k = 0; k < kDefectKindCount; ++k)
        texts[k] = boxes[k]->text();
    return texts;
}

} // namespace

void Registration::CMD_SUB1_Click(int index)
{
    const int box = countBoxForKey(index);
    if (box >= 0)
        w.ui.txtPoor_SUB1[box]->setFocus();
}

void Registration::SSPPoor_SUB1_Click(int index)
{
    CMD_SUB1_Click(index);
}

void Registration::CMD_SUB2_Click(int index)
{
    if (index >= 0 && index < kDefectKindCount)
        w.ui.txtPoor_SUB2[index]->setFocus();
}

void Registration::SSPPoor_SUB2_Click(int index)
{
    CMD_SUB2_Click(index);
}

void Registration::SPPoor_SUB1_EXIT_Click()
{
    ClearCountPanel();
    w.ui.SPPoor_SUB1->hide();
}

void Registration::SPPoor_SUB2_EXIT_Click()
{
    ClearWeightPanel();
    w.ui.SPPoor_SUB2->hide();
}

void Registration::CMDPoor_EXIT_Click()
{
    ClearRollSummary();
    ClearCountPanel();
    ClearWeightPanel();
    w.ClearMergePanel();
    w.ui.SPPoor->hide();
    w.showPanel(w.ui.SPBarcode);
    // The next scan or keypad entry starts a new roll number.
    w.ui.TxtBarcode->setText(QString());
    w.ui.TxtBarcode->setFocus();
}

void Registration::CMDPoor_SUB1_Click()
{
    // The check of who may register the roll and the load of its stored row, in one round trip.
    const RegistrationKey key = cardKey(false);
    const DbReadAhead ahead(w.query(), {RegistrationCheckQuery(key), CountLoadQuery(key)});
    if (!mayOpen(RegistrationPanel::Counts))
        return;
    bool exists = false;
    if (!loadRegistration(CountLoadQuery(key), &exists))
        return;

    DbQuery *query = w.query();
    // Wider than the 16 bits a count has, so that stored counts adding up beyond them still open;
    // the save refuses such a total.
    qint64 total = 0;
    for (int k = 0; k < kDefectKindCount; ++k) {
        const QString shown = exists ? countBoxText(query->ColumnText(k)) : QString();
        w.ui.txtPoor_SUB1[k]->setText(shown);
        total += shown.toLongLong();
    }
    registrationMode_ = QLatin1String(exists ? kUpdateMode : kInsertMode);
    query->CloseQuery();

    w.ui.LBDPoor[13]->setText(countTotalText(total));
    w.showPanel(w.ui.SPPoor_SUB1);
    w.ui.SPPoor_SUB2->hide();
    w.ui.SPFAB_MERGE->hide();
}

void Registration::CMDPoor_SUB2_Click()
{
    weightOthers_.fill(0);
    // The check of who may register the roll and the load of its stored row, in one round trip.
    const RegistrationKey key = cardKey(false);
    const DbReadAhead ahead(w.query(), {RegistrationCheckQuery(key), WeightLoadQuery(key)});
    if (!mayOpen(RegistrationPanel::Weights))
        return;
    bool exists = false;
    if (!loadRegistration(WeightLoadQuery(key), &exists))
        return;

    DbQuery *query = w.query();
    double total = 0;
    for (int k = 0; k < kDefectKindCount; ++k) {
        const QString shown = exists ? weightBoxText(query->ColumnText(k)) : QString();
        w.ui.txtPoor_SUB2[k]->setText(shown);
        total += numberFromText(shown).value_or(0);
        if (const int others = weightOthersColumn(k); exists && others >= 0)
            weightOthers_[k] = numberFromText(query->ColumnText(others)).value_or(0);
    }
    registrationMode_ = QLatin1String(exists ? kUpdateMode : kInsertMode);
    query->CloseQuery();

    w.ui.LBDPoor[12]->setText(plainNumber(total));
    w.showPanel(w.ui.SPPoor_SUB2);
    w.ui.SPPoor_SUB1->hide();
    w.ui.SPFAB_MERGE->hide();
}

void Registration::SPPoor_SUB1_SAVE_Click()
{
    // Every box is checked before anything is asked: a keyboard can type what no count is.
    const BoxTexts texts = textsOf(w.ui.txtPoor_SUB1);
    const KindsRead counts = readCounts(texts);
    if (counts.refusedKind >= 0) {
        showCountRefused(w.messages(), kDefectKinds[counts.refusedKind], texts[counts.refusedKind]);
        return;
    }
    const auto total = static_cast<qint64>(counts.total);
    if (!isCountTotal(total)) {
        showCountTotalRefused(w.messages(), total);
        return;
    }
    // The confirmation states what is saved, whatever was typed around the keypad.
    const QString totalText = countTotalText(total);
    w.ui.LBDPoor[13]->setText(totalText);

    if (!confirmCounts(w.messages(), cardSummary(), totalText)) {
        ClearCountPanel();
        w.ui.SPPoor_SUB1->hide();
        return;
    }
    finishSave(save(RegistrationEntry{RegistrationPanel::Counts, cardKey(true), registrationMode_},
                    [&counts](const WeightOthers &) { return std::optional<KindValues>(counts.values); }));
}

void Registration::SPPoor_SUB2_SAVE_Click()
{
    // Every box is checked before anything is asked: only a number may reach the statement. The
    // kinds are checked in order, each against both refusals.
    const BoxTexts texts = textsOf(w.ui.txtPoor_SUB2);
    const KindsRead entered = readWeights(texts);
    const int readable = entered.refusedKind < 0 ? kDefectKindCount : entered.refusedKind;
    for (int k = 0; k < readable; ++k) {
        if (!ownPartOfWeight(entered.values[k], weightOthers_[k])) {
            showWeightBelowOthers(w.messages(), kDefectKinds[k], plainNumber(weightOthers_[k]));
            return;
        }
    }
    if (entered.refusedKind >= 0) {
        showWeightRefused(w.messages(), kDefectKinds[entered.refusedKind], texts[entered.refusedKind]);
        return;
    }
    // The confirmation states what is saved, whatever was typed around the keypad.
    const QString totalText = plainNumber(entered.total);
    w.ui.LBDPoor[12]->setText(totalText);

    if (!confirmWeights(w.messages(), cardSummary(), totalText)) {
        ClearWeightPanel();
        w.ui.SPPoor_SUB2->hide();
        return;
    }
    // The own parts from the others as they stand when the save writes: another program may have
    // changed them since the opening, and the sums must stay what the inspector confirmed.
    const auto ownParts = [&entered](const WeightOthers &others) -> std::optional<KindValues> {
        KindValues weights;
        for (int k = 0; k < kDefectKindCount; ++k) {
            const std::optional<QString> own = ownPartOfWeight(entered.values[k], others[k]);
            if (!own)
                return std::nullopt;
            weights[k] = *own;
        }
        return weights;
    };
    finishSave(save(RegistrationEntry{RegistrationPanel::Weights, cardKey(true), registrationMode_}, ownParts));
}
