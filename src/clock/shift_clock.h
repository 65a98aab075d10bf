#pragma once

#include <QString>

class Frmfac;

// The header's work date and shift from the server clock, and the idle return home.
class ShiftClock {
public:
    // One tick of Timer1 in milliseconds, and the idle time after which the screen goes home.
    static constexpr int kTickMillis = 500;
    static constexpr int kIdleLimitMillis = 60000;

    explicit ShiftClock(Frmfac &window);

    // One 500 ms tick of Timer1: asks the server for the time, counts the idle time and, after a
    // minute without keypad input, refreshes the header and returns the screen to its start.
    void Timer1_Timer();

    // Reads the server time and writes the work date and shift into the header; a server time
    // that cannot be read leaves the header as it is.
    void RefreshShiftClock();

private:
    // Writes the header for a server time text; false when the text is not a date-time.
    bool showShiftFor(const QString &serverTime);
    // Home panel in front, exit-code and inspector panels hidden, every station button shown.
    void returnToStartState();
    QString serverTime() const;

    Frmfac &w;
};
