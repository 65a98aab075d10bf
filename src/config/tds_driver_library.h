#pragma once

#include <QString>
#include <QStringList>

// Where the FreeTDS ODBC driver (libtdsodbc.so) usually lies: the multiarch folder of this
// build's architecture first, then the folders of other distributions.
QStringList TdsDriverLibraryCandidates();

// The first candidate that exists; when none does, Debian's path on x86-64, so that the data
// source still names the driver once it is installed there.
QString FindTdsDriverLibrary(const QStringList &candidates = TdsDriverLibraryCandidates());
