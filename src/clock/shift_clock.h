#pragma once

#include <QString>
#include <memory>

class StationWindow;
class ServerTimeReader;

// The header's work date and shift from the server clock, and the idle return home.
class ShiftClock {
public:
    // One tick of Timer1 in milliseconds, and the idle time after which the screen goes home.
    static constexpr int kTickMillis = 500;
    static constexpr int kIdleLimitMillis = 60000;

    explicit ShiftClock(StationWindow &window);
    ~ShiftClock();

    // One 500 ms tick of Timer1: asks the server for the time, counts the idle time and, after a
    // minute without keypad input, refreshes the header and returns the screen to its start.
    // A SQL Server is asked from a thread of its own and its answer handled when it arrives, so
    // a server that stops answering never holds the screen.
    void Timer1_Timer();
    // True while a tick's question to a SQL Server is still unanswered.
    bool tickReadingPending() const;

    // Reads the server time and writes the work date and shift into the header; a server time
    // that cannot be read leaves the header as it is.
    void RefreshShiftClock();

private:
    // What a tick does with the server time it asked for.
    void onTickReading(const QString &serverTime);
    // Writes the header for a server time text; false when the text is not a date-time.
    bool showShiftFor(const QString &serverTime);
    // Home panel in front, exit-code and inspector panels hidden, every station button shown.
    void returnToStartState();
    QString serverTime() const;

    StationWindow &w;
    std::unique_ptr<ServerTimeReader> tickReader_;
};
