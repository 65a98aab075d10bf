#include "lookup/roll_lookup.h"

#include "db/db_query.h"
#include "db/production_tables.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "lookup/lookup_messages.h"
#include "lookup/roll_card_fields.h"
#include "lookup/roll_lookup_query.h"
#include "text/blank_trim.h"
#include "text/status_code.h"

void RollLookup::CmdBarCode_Ok_Click()
{
    lookUpRoll();
    // Whatever came of it, the number is selected: the scanner's next number replaces it
    // instead of running into the box's 13-character limit, and its Enter cannot show the
    // last card again as if it belonged to the new number. Keypad keys go on adding to it.
    w.ui.TxtBarcode->selectAll();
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

    DbQuery *query = w.query();
    if (!query || !query->OpenQuery(RollLookupQuery(rollNumberOf(box->text())), 1, 3)) {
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
    w.vars.RollCheckStatus = trimBlanks(row.CHK_STATUS);
    showRollCard(row);
}
