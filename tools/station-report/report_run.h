#pragma once

#include "report_options.h"

#include <QTextStream>

// One run of station-report: reads the site file, connects, reads the period, writes the files.
// Returns the exit code; each failure says why in one line on err. Needs a QApplication.
int runReport(const ReportOptions &options, QTextStream &out, QTextStream &err);
