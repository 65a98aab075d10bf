#pragma once

#include "app/controls.h"
#include "app/station_environment.h"
#include "app/window_state.h"

#include <QWidget>
#include <memory>

class DbConnector;
class DbQuery;
class MessageBoxes;
class ProgramEnd;
class ShiftClock;
class SignIn;
class Keypad;
class RollLookup;
class Registration;
class Merge;
class ShellEvents;

// The station's one window. It owns every control, the window's query object, the shared
// variables and the subsystems that give the controls their behaviour.
class Frmfac : public QWidget {
    Q_OBJECT
public:
    // Window client area: 15360 x 11520 twips at 15 twips a pixel.
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    Frmfac(const StationEnvironment &environment, DbConnector &connector, QWidget *parent = nullptr);
    ~Frmfac() override;

    Controls ui;
    WindowState vars;

    // The window's query object; null once released by Data_Exit.
    DbQuery *query() const { return query_.get(); }
    void createQuery();
    DbConnector &connector() const { return connector_; }
    const StationEnvironment &environment() const { return environment_; }
    MessageBoxes &messages() const;
    ProgramEnd &programEnd() const;

    ShiftClock &clock() const { return *clock_; }
    SignIn &signIn() const { return *signIn_; }
    Keypad &keypad() const { return *keypad_; }
    RollLookup &lookup() const { return *lookup_; }
    Registration &registration() const { return *registration_; }
    Merge &merge() const { return *merge_; }
    // The merge panel's reset, for the registration below it, which must not know the merge.
    void ClearMergePanel() const;
    ShellEvents &shell() const { return *shell_; }

    // Makes a hidden panel visible in front of every visible panel.
    void showPanel(QWidget *panel);

    // The message every Part shows when its query does not open.
    void showServerError();
    // The message of the procedures that trap run-time errors.
    void showErrorTrap(const QString &description);

    // Releases the window's query object and ends the process.
    void Data_Exit();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    const StationEnvironment &environment_;
    DbConnector &connector_;
    std::unique_ptr<DbQuery> query_;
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
