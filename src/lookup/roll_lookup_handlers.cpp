#include "lookup/roll_lookup.h"

#include "db/db_query.h"
#include "db/production_tables.h"
#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "lookup/card_labels.h"
#include "lookup/lookup_messages.h"
#include "lookup/roll_card_fields.h"
#include "lookup/roll_lookup_query.h"
#include "text/status_code.h"

#include <QLabel>
#include <QPushButton>

void RollLookup::TxtBarcode_KeyDown(int key)
{
    if (key != Qt::Key_Return)
        return;
    TextBox *box = w.ui.TxtBarcode;
    box->setText(box->text().toUpper());
    CmdBarCode_Ok_Click();
}

void RollLookup::CmdBarCode_Ok_Click()
{
    lookUpRoll();
    // Whatever came of it, the number is selected: the scanner's next number replaces it
    // instead of running into the box's 13-character limit, and its Enter cannot show the
    // last card again as if it belonged to the new number. Keypad keys go on adding to it.
    w.ui.TxtBarcode->selectAll();
}

void RollLookup::CmdBarCode_Cancel_Click()
{
    w.ui.TxtBarcode->setText(QString());
    w.ui.SPBarcode->hide();
}

void RollLookup::lookUpRoll()
{
    TextBox *box = w.ui.TxtBarcode;
    // Only a truly empty box is refused here; blanks are looked up and end as not found.
    if (box->text().isEmpty()) {
        showEmptyRollNumberMessage(w.messages());
        box->setFocus();
        return;
    }

    const QString rollNumber = rollNumberOf(box->text());
    DbQuery *query = w.query();
    if (!query || !query->OpenQuery(RollLookupQuery(rollNumber))) {
        if (query)
            query->CloseQuery();
        w.showServerError();
        return;
    }
    if (query->IsEof()) {
        query->CloseQuery();
        showRollNotFoundMessage(w.messages());
        box->setFocus();
        return;
    }
    const RollRow row = readRollRow(*query);
    query->CloseQuery();

    if (statusIs(row.CHULHA_STATUS, production::kShipped)) {
        showRollShippedMessage(w.messages());
        box->setFocus();
        return;
    }
    if (statusIs(row.CHK_STATUS, production::kMerged)) {
        showRollMergedMessage(w.messages());
        box->setFocus();
        return;
    }
    // Only the roll whose card is shown lends its status to the registrations: a refused roll's
    // status would refuse, or let through, the registration of the card still on view.
    card_ = RollCard::fromRow(row, rollNumber, checkerCodeOf(w.vars.signedIn.InspectorLabel));
    showRollCard();
}

void RollLookup::showRollCard()
{
    Controls &ui = w.ui;
    w.showPanel(ui.SPPoor);
    ui.SPPoor_SUB1->hide();
    ui.SPPoor_SUB2->hide();
    ui.SPFAB_MERGE->hide();

    ui.LBDPoor[0]->setText(card_.SNAME);
    ui.LBDPoor[1]->setText(card_.STYLE_NO);
    ui.LBDPoor[2]->setText(card_.WS_NAME);
    ui.LBDPoor[3]->setText(card_.GUBUN_NAME);
    ui.LBDPoor[4]->setText(card_.LOT_NO);
    ui.LBDPoor[5]->setText(card_.key.JOB_DATE);
    ui.LBDPoor[6]->setText(card_.MACH_NAME);
    ui.LBDPoor[7]->setText(card_.CHIM_SU);
    ui.LBDPoor[8]->setText(card_.weightText());
    ui.LBDPoor[9]->setText(card_.badKgText());
    ui.LBDPoor[10]->setText(card_.netWeightText());
    ui.LBDPoor[11]->setText(card_.pieceCountText());
    ui.LBDPoor[14]->setText(card_.key.ROLL_NUM);
    ui.LBLPoor[card::kMachCode]->setText(card_.key.MACH_CODE);
    ui.LBLPoor[card::kOrdSerl]->setText(card_.key.ORD_SERL);
    ui.LBLPoor[card::kDayGubun]->setText(card_.key.DAY_GUBUN);
    ui.LBLPoor[card::kChecker]->setText(card_.CHECKER);
}

void RollLookup::clearSummary()
{
    card_.clearSummary();
    for (int i = 0; i <= 7; ++i)
        w.ui.LBDPoor[i]->setText(QString());
    for (int i = 8; i <= 10; ++i)
        w.ui.LBDPoor[i]->setText(QStringLiteral("0"));
}
