#pragma once

#include <QString>

// The chosen station and the inspector signed in there, as the station buttons and the grid set
// them. The labels (BTN_S colours, LBLWORKER, LBLWORK_CODE, LBLPoor(37)) show them.
struct SignedIn {
    int SelectedStation = 0;  // 1 to 4; 0 before the first station click
    QString InspectorCode;    // the trimmed employee code; empty while nobody is signed in
    QString InspectorLabel;   // "NAME\r\n(CODE)", as LBLWORKER shows it

    // IPT_CODE, which the registrations store: "0" followed by the station number. Nobody can
    // sign in before a station is chosen, so the empty code of no station is never stored.
    QString stationCode() const
    {
        return SelectedStation == 0 ? QString() : QStringLiteral("0") + QString::number(SelectedStation);
    }
    bool isSignedIn() const { return !InspectorCode.isEmpty(); }
};
