#pragma once

#include <QString>

// Start-up of the real station executable, offscreen, on the database: from the launch to the
// first shown (painted) window, the median of `launches` starts in milliseconds; -1 with *error
// when it did not show a window. The executable runs from a copy laid out as an installed
// station (bin/ and etc/ under workFolder), so that it reads its own site configuration.
double measureStartup(const QString &databaseFile, const QString &workFolder, int launches, QString *error);
