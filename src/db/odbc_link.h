#pragma once

class QSqlDatabase;

// Whether the ODBC driver knows the link to the server of this open Qt ODBC connection to be
// dead (SQL_ATTR_CONNECTION_DEAD): lost in the middle of a statement, closed by the server, or
// given up after a statement timeout the server never acknowledged. An ordinary statement error
// leaves the link alive. False when it cannot be told.
bool odbcLinkDead(const QSqlDatabase &database);

class QSqlQuery;

// Whether the last failure of this ODBC statement was its timeout (SQLSTATE HYT00, or S1T00 as ODBC 2 names it): the
// server did not answer in time and the driver cancelled the statement. False when it cannot be told.
bool odbcTimedOut(const QSqlQuery &query);
