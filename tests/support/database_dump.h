#pragma once

#include <QString>
#include <QStringList>

// Every row of the named tables (all tables when none are named) of an embedded database file,
// in table and row order, NULL told from the empty text; read over a connection of its own.
QString databaseDump(const QString &file, const QStringList &tables = {});
