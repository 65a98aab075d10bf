#pragma once

#include "kit/keypad_target.h"
#include "kit/signed_in.h"

#include <QString>
#include <QtGlobal>

// The main window's shared variables, read and written by several subsystems. The values of one
// subsystem that others read are small value types of that subsystem.
struct WindowState {
    KeypadTarget keypadTarget;  // which box the touch keypad types into
    SignedIn signedIn;          // the chosen station and the signed-in inspector
    QString InspectionDate;     // CHECK_DATE of the registrations: the clock's work date (LBLDATE shows it)
    qint32 IdleMillis = 0;      // milliseconds since the last keypad key
};
