#include "lookup/roll_lookup.h"

#include "app/frmfac.h"

RollLookup::RollLookup(Frmfac &window) : w(window) {}
