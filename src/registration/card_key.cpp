#include "registration/registration.h"

#include "kit/station_window.h"
#include "text/blank_trim.h"

#include <QLabel>

RegistrationKey Registration::cardKey(bool forSave) const
{
    const Controls &ui = w.ui;
    // The roll on the card, as the last successful lookup found it: the roll-number box may by
    // now hold a number that was refused.
    const QString roll = ui.LBDPoor[14]->text().toUpper();
    RegistrationKey key;
    key.rollNumber = forSave ? trimBlanks(roll) : rtrimBlanks(roll);
    key.jobDate = trimBlanks(ui.LBDPoor[5]->text());
    key.checkDate = trimBlanks(ui.LBLDATE->text());
    key.lotNo = trimBlanks(ui.LBDPoor[4]->text());
    key.machCode = trimBlanks(ui.LBLPoor[34]->text());
    key.ordSerl = trimBlanks(ui.LBLPoor[35]->text());
    key.dayGubun = trimBlanks(ui.LBLPoor[36]->text());
    key.iptCode = trimBlanks(ui.LBLPoor[37]->text());
    key.inspector = trimBlanks(ui.LBLPoor[38]->text());
    return key;
}

CardSummary Registration::cardSummary() const
{
    // As shown, untrimmed.
    const Controls &ui = w.ui;
    return {ui.LBDPoor[0]->text(), ui.LBDPoor[1]->text(), ui.LBDPoor[2]->text(), ui.LBDPoor[3]->text(),
            ui.LBDPoor[4]->text(), ui.LBDPoor[5]->text(), ui.LBDPoor[6]->text(), ui.LBDPoor[8]->text()};
}
