#include "db/result_column_kind.h"

#include <QRegularExpression>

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
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    if (word.match(name).capturedLength() == name.size()) {
        for (const production::Table &t : production::tables()) {
            if (auto kind = kindIn(t, name))
                return kind;
        }
        if (name.endsWith(QLatin1String("_KG"), Qt::CaseInsensitive))
            return production::ColumnKind::Weight;
        return std::nullopt;
    }
    // An expression without a name of its own is named by its text: arithmetic on a weight
    // (ISNULL(BY_SSBS, 0) + ISNULL(BY_OTHER, 0)) is a decimal on the server; a comparison is not.
    static const QRegularExpression comparison(QStringLiteral("[=<>]"));
    if (comparison.match(name).hasMatch())
        return std::nullopt;
    for (const QRegularExpressionMatch &m : word.globalMatch(name)) {
        for (const production::Table &t : production::tables()) {
            if (kindIn(t, m.captured()) == production::ColumnKind::Weight)
                return production::ColumnKind::Weight;
        }
    }
    return std::nullopt;
}
