#pragma once

#include <QStringList>

class DbQuery;

// Which of the production tables and columns the station reads or writes the connected database
// lacks: "TABLE" for a table that cannot be read at all, "TABLE.COLUMN" for a column of a table
// that is there. Empty when everything is there. Runs only SELECTs that return no rows, so it
// writes nothing and costs the server next to nothing.
QStringList missingProductionColumns(DbQuery &query);
