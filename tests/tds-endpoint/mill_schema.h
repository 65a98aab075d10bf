#pragma once

#include <span>

// How the mill's SQL Server declares the columns of the tables the station writes, as far as
// the station could run into them: text lengths (varchar, counted in bytes of the database's
// code page, so a Hangul syllable takes two in code page 949), NOT NULL, and the primary key.
// The mill's own script is not at hand; these follow the data the station and the other programs
// write (a roll number is 13 characters, dates 'YYYY/MM/DD', codes of a few characters), with
// room to spare, so that what fails here would fail at the mill too. Weights and counts take
// their types from mill_columns.h (decimal(18,2), smallint).
namespace mill {

struct TextColumn {
    const char *name;
    int length;  // varchar(length)
    bool notNull;
};

struct DeclaredTable {
    const char *name;
    std::span<const TextColumn> text;
    const char *primaryKey;  // its columns, comma-separated, named PK_<table>; nullptr: none
};

std::span<const DeclaredTable> declaredTables();

} // namespace mill
