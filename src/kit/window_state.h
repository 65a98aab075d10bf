#pragma once

#include <QString>
#include <QtGlobal>

// The main window's shared variables, read and written by several subsystems.
struct WindowState {
    QString InputTarget;       // which box the touch keypad types into ("" = none)
    qint16 InputIndex = 0;     // element of the box array named by InputTarget
    qint32 IdleMillis = 0;     // milliseconds since the last keypad key
    QString RollCheckStatus;   // trimmed CHK_STATUS of the roll on the card
    QString RegistrationMode;  // "I" insert, "U" update
};
