#include "signin/sign_in.h"

#include "kit/button_colors.h"
#include "kit/station_window.h"

#include <QPushButton>

QString SignIn::SyncRoomTabs()
{
    // The chosen station lives only in the colour of its button.
    Controls &ui = w.ui;
    QString teamCode;
    for (int i = 1; i < int(ui.BTN_S.size()); ++i) {
        if (buttonColor(ui.BTN_S[i]) == kHighlightColor) {
            teamCode = RoomTeamCodes(i);
            paintButton(ui.cmdWORKER_TEAM[i], kHighlightColor);
        } else {
            paintButton(ui.cmdWORKER_TEAM[i], kNormalColor);
        }
    }
    return teamCode;
}
