#include "merge/merge.h"

#include "app/frmfac.h"
#include "app/text_box.h"

Merge::Merge(Frmfac &window) : w(window)
{
    for (int i = 0; i < 2; ++i)
        QObject::connect(w.ui.TXTMEG_BARCODE[i], &TextBox::keyDown, [this, i](int key) { TXTMEG_BARCODE_KeyDown(i, key); });
}
