/*
 * Refreshes the header's work date and shift from one server time reading.
 */
#include "clock/shift_clock.h"

void ShiftClock::RefreshShiftClock()
{
    showShiftFor(serverTime());
}
