#pragma once

#include "app/station_environment.h"
#include "kit/station_window.h"

#include <memory>

class DbConnector;
class ShiftClock;
class SignIn;
class Keypad;
class RollLookup;
class Registration;
class Merge;
class ShellEvents;

// The station's one window. It owns every control, the window's query object, the shared
// variables (all in StationWindow, which the subsystems see) and the subsystems that give the
// controls their behaviour.
class Frmfac : public StationWindow {
    Q_OBJECT
public:
    // Window client area: 15360 x 11520 twips at 15 twips a pixel.
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    Frmfac(const StationEnvironment &environment, DbConnector &connector, QWidget *parent = nullptr);
    ~Frmfac() override;

    const StationEnvironment &environment() const { return environment_; }

    ShiftClock &clock() const { return *clock_; }
    SignIn &signIn() const { return *signIn_; }
    RollLookup &lookup() const { return *lookup_; }
    void ClearMergePanel() const override;

    // Releases the window's query object and ends the process.
    void Data_Exit();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    const StationEnvironment &environment_;
    std::unique_ptr<ShiftClock> clock_;
    std::unique_ptr<SignIn> signIn_;
    std::unique_ptr<Keypad> keypad_;
    std::unique_ptr<RollLookup> lookup_;
    std::unique_ptr<Registration> registration_;
    std::unique_ptr<Merge> merge_;
    std::unique_ptr<ShellEvents> shell_;
    bool exiting_ = false;
    bool activated_ = false;
};
