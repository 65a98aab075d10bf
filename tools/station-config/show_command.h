#pragma once

#include <QString>
#include <QTextStream>

// `station-config show FILE [--reveal]`: prints the four settings as the station reads them,
// the password masked unless revealed. Returns the exit code.
int RunShowCommand(const QString &filePath, bool revealPassword, QTextStream &out,
                   QTextStream &err);
