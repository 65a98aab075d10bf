#pragma once

class Frmfac;

// The merge panel: a base roll and the roll merged into it.
class Merge {
public:
    explicit Merge(Frmfac &window);

    // Empties both roll-number boxes and the value labels of both columns.
    void ClearMergePanel();

private:
    Frmfac &w;
};
