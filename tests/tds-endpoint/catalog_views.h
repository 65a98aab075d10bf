#pragma once

#include <QString>

class QSqlDatabase;

// What the catalog views of SQL Server say about the store, for `station-config check`: the
// statement's references to INFORMATION_SCHEMA.COLUMNS, sys.triggers, sys.objects and
// sys.databases are pointed at temporary tables of the session's store, filled from the file's
// own schema, and DB_NAME() becomes the login's database. Other statements come back unchanged.
//
// Column types: a column declared with a SQL Server type in the file (a fixture's VARCHAR(5),
// DECIMAL(18,1)) is reported so; the embedded schema's own types are reported as the endpoint
// sends their values: weights decimal(18,2), piece counts smallint, stamps datetime, other
// text varchar(50). Every SQLite trigger of a table is an enabled AFTER trigger.
struct CatalogFacts {
    QString database;  // the login's database
    QString collation; // the announced collation's name
    int compatibilityLevel;
};
QString withCatalogViews(const QString &sql, QSqlDatabase store, const CatalogFacts &facts);
