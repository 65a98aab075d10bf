/*
 * Decides a result column's type in a fixed order. A column of a known table takes only that
 * table's type. A plain name is looked up across every table, then by its _KG ending. An
 * expression is decimal when any word in it names a decimal column, unless it contains a
 * comparison.
 */
#include "result_column_type.h"

#include <QRegularExpression>

namespace {

// The type of the first production table's column of that name.
std::optional<mill::ColumnType> typeOfAnyColumn(const QString &name)
{
    // Tables are searched in the order of mill::tables, so a name in several tables takes the type
    // listed first.
    for (const mill::Table &table : mill::tables()) {
        if (const auto type = mill::columnType(table, name))
            return type;
    }
    return std::nullopt;
}

} // namespace

std::optional<mill::ColumnType> resultColumnType(const QString &table, const QString &name)
{
    // A known table falls back to nothing else.
    if (const mill::Table *t = mill::findTable(table))
        return mill::columnType(*t, name);
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (plainName.match(name).hasMatch()) {
        if (const auto type = typeOfAnyColumn(name))
            return type;
        // Example: REAL_KG is no column, so the ending makes it Decimal.
        if (name.endsWith(QLatin1String("_KG"), Qt::CaseInsensitive))
            return mill::ColumnType::Decimal;
        return std::nullopt;
    }
    static const QRegularExpression comparison(QStringLiteral("[=<>]"));
    // "WEIGHT > 0" yields nothing.
    if (comparison.match(name).hasMatch())
        return std::nullopt;
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    for (const QRegularExpressionMatch &m : word.globalMatch(name)) {
        // "WEIGHT - BAD_KG" is Decimal; "MAX(ROLL_NUM)" is not, since ROLL_NUM is varchar.
        if (typeOfAnyColumn(m.captured()) == mill::ColumnType::Decimal)
            return mill::ColumnType::Decimal;
    }
    return std::nullopt;
}
