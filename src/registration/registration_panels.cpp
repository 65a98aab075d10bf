#include "registration/registration.h"

#include "db/db_query.h"
#include "db/production_tables.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "lookup/roll_lookup.h"
#include "text/blank_trim.h"
#include "text/number_format.h"
#include "text/status_code.h"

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

void Registration::ClearRollSummary()
{
    lookup_.clearSummary();
}

void Registration::ClearCountPanel()
{
    for (TextBox *box : w.ui.txtPoor_SUB1)
        box->setText(QString());
    w.ui.LBDPoor[13]->setText(QStringLiteral("0"));
}

void Registration::ClearWeightPanel()
{
    for (TextBox *box : w.ui.txtPoor_SUB2)
        box->setText(QString());
    w.ui.LBDPoor[12]->setText(QStringLiteral("0"));
}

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
    if (numberFromText(total).value_or(sum) <= lookup_.card().shownWeight()) {
        w.ui.LBDPoor[12]->setText(total);
        return;
    }
    showOverWeightMessage(w.messages());
    const int edited = w.vars.keypadTarget.indexAmong(kDefectKindCount);
    if (edited >= 0)
        w.ui.txtPoor_SUB2[edited]->writeText(QString());
    // The total is what the boxes hold now, not the last one accepted: the emptied box may have
    // held a weight before the refused key, and the total is the weight the save confirms.
    w.ui.LBDPoor[12]->setText(plainNumber(sumOf(w.ui.txtPoor_SUB2)));
}

RegistrationKey Registration::cardKey(bool forSave) const
{
    // The roll on the card, as the last successful lookup found it: the roll-number box may by
    // now hold a number that was refused.
    const RollCard &card = lookup_.card();
    const QString roll = card.key.ROLL_NUM.toUpper();
    RegistrationKey key;
    key.rollNumber = forSave ? trimBlanks(roll) : rtrimBlanks(roll);
    key.jobDate = trimBlanks(card.key.JOB_DATE);
    key.checkDate = trimBlanks(w.vars.InspectionDate);
    key.lotNo = trimBlanks(card.LOT_NO);
    key.machCode = trimBlanks(card.key.MACH_CODE);
    key.ordSerl = trimBlanks(card.key.ORD_SERL);
    key.dayGubun = trimBlanks(card.key.DAY_GUBUN);
    key.iptCode = trimBlanks(w.vars.signedIn.stationCode());
    key.inspector = trimBlanks(card.CHECKER);
    return key;
}

CardSummary Registration::cardSummary() const
{
    // As read, untrimmed; the weight as the card shows it.
    const RollCard &card = lookup_.card();
    return {card.SNAME,  card.STYLE_NO,     card.WS_NAME,   card.GUBUN_NAME,
            card.LOT_NO, card.key.JOB_DATE, card.MACH_NAME, card.weightText()};
}

bool Registration::mayOpen(RegistrationPanel panel)
{
    ClearCountPanel();
    ClearWeightPanel();
    w.ClearMergePanel();

    const RegistrationKey key = cardKey(false);
    DbQuery *query = w.query();
    if (!query || !query->OpenQuery(RegistrationCheckQuery(key))) {
        if (query)
            query->CloseQuery();
        w.showServerError();
        return false;
    }
    // No row reads as nobody. Compared trimmed: a CHECKER padded with blanks is still the same
    // inspector.
    const QString registered = trimBlanks(query->ColumnText(0));
    query->CloseQuery();

    // A finished roll can be registered again only by whoever registered it under this date.
    if (registered != key.inspector && statusIs(lookup_.card().RollCheckStatus, production::kInspected)) {
        showRegistrationRefused(w.messages(), panel);
        return false;
    }
    return true;
}

bool Registration::loadRegistration(const QString &sql, bool *exists)
{
    DbQuery *query = w.query();
    if (!query || !query->OpenQuery(sql)) {
        if (query)
            query->CloseQuery();
        w.showServerError();
        return false;
    }
    *exists = query->RecordCount() != 0 && !query->IsEof();
    if (*exists && trimBlanks(query->ColumnText(13)) != cardKey(false).inspector) {
        query->CloseQuery();
        showNotOwnRegistration(w.messages());
        return false;
    }
    return true;
}
