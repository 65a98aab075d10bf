#include "clock/shift_clock.h"

#include "app/frmfac.h"

#include <algorithm>

void ShiftClock::Timer1_Timer()
{
    // The server is asked on every tick, also when nothing changes: a lost connection shows up
    // within half a second.
    const QString now = serverTime();

    // Held at the limit: while the server time cannot be read the refresh waits, and the count
    // must not run on for days towards an overflow meanwhile.
    w.vars.IdleMillis = std::min(w.vars.IdleMillis + kTickMillis, kIdleLimitMillis);
    if (w.vars.IdleMillis < kIdleLimitMillis)
        return;

    // Without a server time the whole refresh waits for the next good tick, screen change
    // included, so the header and the start screen always change together. No message: the
    // tick comes twice a second and the screens' own queries report the server.
    if (!showShiftFor(now))
        return;
    returnToStartState();
}
