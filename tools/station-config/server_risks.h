#pragma once

#include <QStringList>

class DbQuery;

// What the mill's SQL Server would make the station do wrong, read from its catalog without
// writing anything: the types and lengths of the columns the station writes, the triggers on
// MK_DAYMAKE and MK_CHECK, NOCOUNT on at login, the database's collation and compatibility
// level. One "risk: ..." line per finding, saying what the station would do; the facts read
// come as "server: ..." lines in *facts. Empty when nothing was found.
QStringList serverRisks(DbQuery &query, QStringList *facts);
