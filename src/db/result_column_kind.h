#pragma once

#include "db/production_tables.h"

#include <QString>
#include <optional>

// The kind of a result column of the station's statements, as the mill's server types it: a
// column of a production table by its kind; an alias named after a production column (NOTE)
// by that column's kind; a computed weight (REAL_KG, or an expression on a weight column) as a
// weight. Nullopt for other expressions.
// table: the table the column comes from, "" for an expression.
std::optional<production::ColumnKind> resultColumnKind(const QString &table, const QString &name);
