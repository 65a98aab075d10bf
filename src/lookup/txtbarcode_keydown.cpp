/*
 * Enter in the roll-number box upper-cases its text, then runs the barcode lookup.
 */
#include "lookup/roll_lookup.h"

#include "kit/station_window.h"
#include "kit/text_box.h"

void RollLookup::TxtBarcode_KeyDown(int key)
{
    if (key != Qt::Key_Return)
        return;
    TextBox *box = w.ui.TxtBarcode;
    box->setText(box->text().toUpper());
    CmdBarCode_Ok_Click();
}
