#pragma once

#include <QByteArray>
#include <QStringList>

// How the station was asked to start: filling the screen or not, as the kiosk or by hand.
struct StartOptions {
    // The design scaled to fill the screen; off (ROLL_STATION_SCALING=off) keeps the unscaled
    // window of the design's size in the middle of the screen, with the desktop around it.
    bool fillScreen = true;
    // --kiosk, given by the kiosk keeper: no pointer over the station. Started by hand, it shows.
    bool kiosk = false;
};

// From the program's arguments and the value of ROLL_STATION_SCALING.
StartOptions startOptionsOf(const QStringList &arguments, const QByteArray &scalingSetting);

// The same, from main's arguments and the process's environment.
StartOptions startOptions(int argc, char **argv);
