#pragma once

#include <QString>
#include <QTextStream>

// `station-config register FILE` (and the end of `write`): registers the ODBC data source and
// the FreeTDS server entry for the site configuration FILE for the mill's other programs, with
// the station's own code for it, as the station does at every start: under a lock, every other
// program's entry kept. An embedded database is not registered. When a file cannot be written
// it says which and what to run instead. Returns kExitDone, kExitFileUnusable (FILE unreadable)
// or kRegisterNotAllowed.
int RunRegisterCommand(const QString &filePath, QTextStream &out, QTextStream &err);

// The command that registers FILE, as an administrator would type it.
QString RegisterCommandLine(const QString &filePath);
