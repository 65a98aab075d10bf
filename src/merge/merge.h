#pragma once

class Frmfac;

// The merge panel: a base roll and the roll merged into it.
class Merge {
public:
    explicit Merge(Frmfac &window);

    // Empties both roll-number boxes and the value labels of both columns.
    void ClearMergePanel();

    // A key in a merge box; Enter submits the box (the keypad delivers it for a full number).
    void TXTMEG_BARCODE_KeyDown(int index, int key);

private:
    Frmfac &w;
};
