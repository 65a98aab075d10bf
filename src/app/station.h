#pragma once

#include "app/station_environment.h"

#include <memory>

class DbConnector;
class Frmfac;
class InputHold;
class InstanceLock;
class QWidget;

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

    enum class Placement {
        // The window at its design size: full-screen on a screen of that size, else a frameless
        // window in the middle of the screen.
        Centred,
        // A full-screen dark window of its own (ScreenHost) with the station's window centred
        // on it; with the scale factor of scaleToScreen, the design fills the screen.
        FillScreen,
    };
    // Shows the window and activates it. viewFactor: ScreenFit::viewFactor, for FillScreen.
    void show(Placement placement = Placement::Centred, qreal viewFactor = 1);

private:
    Station() = default;
    std::unique_ptr<InstanceLock> lock_;
    // Before the connector, which tells it of every wait on the server.
    std::unique_ptr<InputHold> inputHold_;
    std::unique_ptr<DbConnector> connector_;
    // Before the window, so the window (the host's child when placed in it) goes first.
    std::unique_ptr<QWidget> host_;
    std::unique_ptr<Frmfac> window_;
};
