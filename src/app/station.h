#pragma once

#include "app/station_environment.h"

#include <memory>

class DbConnector;
class Frmfac;
class InstanceLock;

// One running station: the single-instance lock, the process's DbConnector and the window.
class Station {
public:
    ~Station();

    // Runs the start-up in order: single instance, InitializeSystem, the window's query object,
    // data source registration, panel placing and the first date. Returns null when the start-up
    // ended the program (the ProgramEnd seam has then been called and a message shown).
    static std::unique_ptr<Station> start(const StationEnvironment &environment);

    Frmfac &window() const { return *window_; }
    DbConnector &connector() const { return *connector_; }

    // Shows the window full-screen (centred on a larger screen) and activates it.
    void show();

private:
    Station() = default;
    std::unique_ptr<InstanceLock> lock_;
    std::unique_ptr<DbConnector> connector_;
    std::unique_ptr<Frmfac> window_;
};
