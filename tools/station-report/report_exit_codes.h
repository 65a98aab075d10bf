#pragma once

// Every exit code of station-report, so that a script can tell the outcomes apart. The --help
// text lists the same.
enum StationReportExit {
    kReportWritten = 0,      // the page (and the CSV) written
    kReportNotWritten = 1,   // a file could not be written; none was left changed
    kReportUsage = 2,        // wrong arguments
    kReportBadDate = 3,      // --date is not a calendar date YYYY/MM/DD
    kReportSiteUnreadable = 4, // the site file cannot be read
    kReportNoServer = 5,     // no connection, no server time, or a SELECT failed
    kReportNoRegistrations = 6, // the period has no registered roll; nothing written
};
