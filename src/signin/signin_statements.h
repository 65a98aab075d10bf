#pragma once

#include <QString>

// The statements of the sign-in, built where the handlers and the tests both call them.

// Active inspectors of a team, by name.
QString workerListSql(const QString &teamCode);

// Machines in use in an inspection room ("1" to "4"; rooms are "01" to "04" in MK_MACHINE.FT_CODE).
QString machineListSql(const QString &roomNumber);
