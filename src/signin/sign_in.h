#pragma once

#include <QString>

#include <memory>

class Merge;
class Registration;
class ShiftClock;
class StationWindow;
class QObject;

// Station, inspection room and inspector choice: the station buttons of the top bar and the
// inspector panel SPWORKER with its grid of the room's active inspectors.
class SignIn {
public:
    // Grid layout: five rows to a column pair, eight pairs, four pairs (twenty inspectors) a page.
    static constexpr int kMaxInspectors = 40;
    static constexpr int kPageInspectors = 20;
    static constexpr int kGridRowHeight = 60;

    // A station button resets the roll panels and refreshes the clock below it.
    SignIn(StationWindow &window, ShiftClock &clock, Registration &registration, Merge &merge);
    ~SignIn();

    // Team code of station or room n (1 to 4); "" for any other number.
    static QString RoomTeamCodes(int n);

    void BTN_S_Click(int index);
    void BTN_S_GotFocus(int index);
    void cmdWORKER_TEAM_Click(int index);
    void cmdMOVE_Click(int index);
    void SS2_Click(int col, int row);
    void LBLWORKER_Click();
    void SPWORKER_Click();
    void BTNCLOSE_Click();

    // Refills the grid with the active inspectors of a team.
    void LoadWorkerList(const QString &teamCode);
    // Repaints the room buttons after the station buttons; the chosen station's team code, or ""
    // while no station is chosen.
    QString SyncRoomTabs();
    // Asks the server for the machines of a room ("1" to "4").
    void LoadMachineList(const QString &roomNumber);

private:
    StationWindow &w;
    ShiftClock &clock_;
    Registration &registration_;
    Merge &merge_;
    std::unique_ptr<QObject> stationFocus_;
};
