#include "clock/shift_clock.h"

#include "app/frmfac.h"

ShiftClock::ShiftClock(Frmfac &window) : w(window) {}

void ShiftClock::Timer1_Timer() {}
