#include "db/result_column_kind.h"

namespace {

std::optional<production::ColumnKind> kindIn(const production::Table &table, const QString &column)
{
    for (const production::Column &c : table.columns) {
        if (column.compare(QLatin1StringView(c.name), Qt::CaseInsensitive) == 0)
            return c.kind;
    }
    return std::nullopt;
}

} // namespace

std::optional<production::ColumnKind> resultColumnKind(const QString &table, const QString &name)
{
    if (const production::Table *t = production::findTable(table.toUpper()))
        return kindIn(*t, name);
    for (const production::Table &t : production::tables()) {
        if (auto kind = kindIn(t, name))
            return kind;
    }
    if (name.endsWith(QLatin1String("_KG"), Qt::CaseInsensitive))
        return production::ColumnKind::Weight;
    return std::nullopt;
}
