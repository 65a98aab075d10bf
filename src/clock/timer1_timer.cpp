#include "clock/shift_clock.h"

#include "db/db_connection.h"
#include "db/db_connector.h"
#include "kit/station_window.h"
#include "time/server_time_reader.h"

#include <algorithm>

void ShiftClock::Timer1_Timer()
{
    // Held at the limit: while the server time cannot be read the refresh waits, and the count
    // must not run on for days towards an overflow meanwhile.
    w.vars.IdleMillis = std::min(w.vars.IdleMillis + kTickMillis, kIdleLimitMillis);

    // The server is asked on every tick, also when nothing changes: a lost connection shows up
    // within half a second. A SQL Server answers on the reader's thread, over a login of its own.
    if (!w.connector().UsesSqlServer()) {
        onTickReading(serverTime());
        return;
    }
    if (!tickReader_)
        tickReader_ =
            std::make_unique<ServerTimeReader>(w.connector(), [this](const QString &now) { onTickReading(now); });
    tickReader_->request();
}

bool ShiftClock::tickReadingPending() const
{
    return tickReader_ && tickReader_->pending();
}

void ShiftClock::onTickReading(const QString &now)
{
    // Keypad input since the tick asked counts: the idle minute is checked as the answer arrives.
    // An answer that arrives while the screen waits on one of its own statements is let go: the
    // return to the start screen must not land in the middle of that operation, and the next
    // tick asks again.
    if (w.vars.IdleMillis < kIdleLimitMillis || w.connector().Connection()->waiting())
        return;

    // Without a server time the whole refresh waits for the next good tick, screen change
    // included, so the header and the start screen always change together. No message: the
    // tick comes twice a second and the screens' own queries report the server.
    if (!showShiftFor(now))
        return;
    returnToStartState();
}
