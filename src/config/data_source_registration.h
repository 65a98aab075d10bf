#pragma once

#include <QString>

// Writes the ODBC data source "AGFDXQ_QQDU" and the server alias for the mill's other programs.
// Failures to write leave things as they were, silently.
void RegisterDataSource(const QString &systemFolder);
