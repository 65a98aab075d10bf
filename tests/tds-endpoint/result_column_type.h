#pragma once

#include "mill_columns.h"

#include <QString>
#include <optional>

// The type SQL Server gives a result column of a statement on the production tables:
//   a column of a production table            its declared type
//   an alias that is a production column name that column's type (SELECT ... AS NOTE)
//   an alias ending in _KG                    decimal: a weight computed from weights (REAL_KG)
//   an unnamed expression using a weight      decimal, as decimal arithmetic stays decimal;
//                                             a comparison in it makes it no weight
// Nothing for anything else: its values then say its type.
// table: the table the store says the column comes from, "" for an expression.
std::optional<mill::ColumnType> resultColumnType(const QString &table, const QString &name);
