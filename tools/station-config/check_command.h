#pragma once

#include "exit_codes.h"

#include <QString>
#include <QTextStream>

// `station-config check FILE`: connects with the settings of FILE as the station would (SQL
// Server or the embedded database, relative to FILE's folder), prints the server's time and the
// work date and shift the station would show, names every table and column the station reads or
// writes that the database lacks, and whether the data source and the FreeTDS entry for the
// mill's other programs are there as FILE names them, and on SQL Server what the server's
// settings would make the station do wrong (server_risks.h). Writes nothing anywhere. Returns
// one of the StationConfigExit codes.
int RunCheckCommand(const QString &filePath, QTextStream &out, QTextStream &err);
