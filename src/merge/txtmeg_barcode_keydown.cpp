/*
 * Return in roll box 0 or 1 upper-cases its text, then runs that side's OK click.
 */
#include "merge/merge.h"

#include "kit/station_window.h"
#include "kit/text_box.h"

void Merge::TXTMEG_BARCODE_KeyDown(int index, int key)
{
    if (key != Qt::Key_Return || index < 0 || index > 1)
        return;
    TextBox *box = w.ui.TXTMEG_BARCODE[index];
    box->writeText(box->text().toUpper());
    CmdMer_OK_Click(index);
}
