#pragma once

#include <QString>
#include <optional>
#include <span>

// The production tables as the mill's SQL Server types their columns: what the endpoint needs to
// answer with SQL Server's types and to refuse what those types refuse. Codes, names and dates
// are varchar ('2026/12/10'); weights decimal(18,2) kilograms; piece counts smallint; the clock
// stamps other programs and the station write (INS_DATE, UP_DATE) datetime.
namespace mill {

enum class ColumnType { Varchar, Decimal, SmallInt, DateTime };

struct Column {
    const char *name;
    ColumnType type;
};

struct Table {
    const char *name;
    std::span<const Column> columns;
};

std::span<const Table> tables();
// nullptr for a table that is none of them; the name in any case, as the mill's collation
// compares names.
const Table *findTable(const QString &name);
// The column's type in that table; nothing when the table has no such column.
std::optional<ColumnType> columnType(const Table &table, const QString &column);

} // namespace mill
