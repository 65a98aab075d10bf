#pragma once

#include "tds_collation.h"
#include "tds_wire.h"

#include <QString>
#include <QVariant>
#include <vector>

// A result set as SQL Server would type it from the production tables: text as varchar in the
// database's collation, weights as decimal(18,2), piece counts as smallint, server clock stamps
// as datetime. A column of a production table takes its declared type (resultColumnType);
// another expression one from its values (GETDATE() is a datetime, sums of counts are int). A
// column of numbers that holds a text which is no number goes out as varchar, as from a mill
// whose column is text.
enum class WireType { Varchar, Decimal, SmallInt, Int, DateTime };

struct ResultColumn {
    QString name;
    QString table;  // the production table it comes from; "" for an expression
};

struct ResultSet {
    std::vector<ResultColumn> columns;
    std::vector<std::vector<QVariant>> rows;
};

// nowLiteral: the quoted text that GETDATE() became in the statement run on the store.
WireType wireTypeOf(const ResultSet &result, int column, const QString &nowLiteral);

// COLMETADATA and one ROW per row; false with *error (SQL Server's number and message) when a
// stored value does not convert to its column's type.
bool writeResult(tds::Writer &out, const ResultSet &result, const Collation &collation, const QString &nowLiteral,
                 qint32 *errorNumber, QString *error);
