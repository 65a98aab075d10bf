#pragma once

#include <QTextStream>

class DbConnector;

// Whether the data source and the FreeTDS server entry that the station registers for the
// mill's other programs are there and name the host, port and database of the site
// configuration held in connector. Prints a line for each: as found, or a "missing:" or
// "differs:" line naming the file and what differs. An embedded database has neither. True when
// nothing is missing or different. Reads the files only.
bool ReportRegistration(const DbConnector &connector, QTextStream &out);
