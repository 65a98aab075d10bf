#pragma once

#include "db/link_timeouts.h"

#include <QString>

class MessageBoxes;
class ProgramEnd;

// What the station takes from the machine it runs on. The real program fills it from the
// platform; tests point it at temporary folders and put recorders in place of the seams.
struct StationEnvironment {
    QString systemFolder;      // holds the site configuration file
    QString instanceLockPath;  // the lock that keeps a second copy from starting
    MessageBoxes *messages = nullptr;
    ProgramEnd *programEnd = nullptr;
    LinkTimeouts linkTimeouts;  // the real program keeps the defaults; tests shorten the waits
};
