#pragma once

#include <QString>
#include <QTextStream>

// Exit codes of `station-config check`, so that an install script can tell the failures apart.
enum CheckExit {
    kCheckReady = 0,           // connected; server time, work date and every table and column there
    kCheckConfigUnreadable = 1,
    kCheckNotConnected = 3,    // 2 is the usage error of every command
    kCheckDatabaseLacking = 4, // connected, but no server time or tables or columns missing
    kCheckServerRisks = 5,     // all there, but the SQL Server would make the station go wrong (risk: lines)
};

// `station-config check FILE`: connects with the settings of FILE as the station would (SQL
// Server or the embedded database, relative to FILE's folder), prints the server's time and the
// work date and shift the station would show, and names every table and column the station
// reads or writes that the database lacks, and on SQL Server what the server's settings would
// make the station do wrong (server_risks.h). Writes nothing anywhere. Returns a CheckExit.
int RunCheckCommand(const QString &filePath, QTextStream &out, QTextStream &err);
