#include "tsql_batch.h"

#include "db/production_tables.h"
#include "sql_pieces.h"

#include <vector>

namespace {

bool startsStatement(const Piece &p)
{
    static const char *const words[] = {"SELECT", "INSERT",   "UPDATE",  "DELETE",  "SET",      "BEGIN",
                                        "COMMIT", "ROLLBACK", "WAITFOR", "DECLARE", "PRINT",    "CREATE",
                                        "DROP",   "ALTER",    "EXEC",    "EXECUTE", "TRUNCATE", "USE"};
    for (const char *w : words) {
        if (isWord(p, w))
            return true;
    }
    return false;
}

bool isTextColumn(const QString &name)
{
    const QString column = name.section(QLatin1Char('.'), -1).toUpper();
    for (const production::Table &table : production::tables()) {
        for (const production::Column &c : table.columns) {
            if (column == QLatin1StringView(c.name))
                return c.kind == production::ColumnKind::Text;
        }
    }
    return false;
}

} // namespace

QStringList batchStatements(const QString &batch)
{
    const std::vector<Piece> p = sqlPieces(batch);
    QStringList statements;
    size_t start = 0;
    int depth = 0;
    QString first;         // the statement's first word
    QString previous;      // the last word before this piece
    bool sawSet = false;   // an UPDATE's SET list, or a WITH's statement, has begun
    bool sawValues = false;
    auto cut = [&](size_t at) {
        const QString text = joined(p, start, at).trimmed();
        if (!text.isEmpty() && text != QLatin1String(";"))
            statements << text;
        start = at;
        first.clear();
        sawSet = sawValues = false;
    };
    for (size_t i = 0; i < p.size(); ++i) {
        const Piece &piece = p[i];
        if (piece.type == Piece::Blank)
            continue;
        depth += piece.type == Piece::Open ? 1 : piece.type == Piece::Close ? -1 : 0;
        if (depth == 0 && piece.type == Piece::Other && piece.text == QLatin1String(";")) {
            cut(i + 1);
            continue;
        }
        if (depth == 0 && !first.isEmpty() && startsStatement(piece)) {
            // A common table expression's head ends in the statement it belongs to.
            bool continues = first == QLatin1String("WITH") && !sawSet;
            if (continues)
                sawSet = true;
            else if (isWord(piece, "SELECT"))
                continues = (first == QLatin1String("INSERT") && !sawValues) || previous == QLatin1String("UNION")
                            || previous == QLatin1String("ALL") || previous == QLatin1String("EXCEPT")
                            || previous == QLatin1String("INTERSECT");
            else if (isWord(piece, "SET") && first == QLatin1String("UPDATE") && !sawSet)
                continues = sawSet = true;
            if (!continues)
                cut(i);
        }
        if (first.isEmpty() && piece.type == Piece::Word)
            first = piece.text.toUpper();
        if (isWord(piece, "VALUES"))
            sawValues = true;
        if (piece.type == Piece::Word)
            previous = piece.text.toUpper();
    }
    cut(p.size());
    return statements;
}

QString tsqlForSqlite(const QString &statement)
{
    std::vector<Piece> p = sqlPieces(statement);
    std::vector<QString> insertBefore(p.size() + 1);
    auto nextSolid = [&](size_t i) {
        for (++i; i < p.size() && p[i].type == Piece::Blank; ++i) {
        }
        return i;
    };
    auto previousSolid = [&](size_t i) -> size_t {
        while (i > 0) {
            --i;
            if (p[i].type != Piece::Blank)
                return i;
        }
        return std::string::npos;
    };
    auto isText = [&](size_t i) {
        return i < p.size() && (p[i].type == Piece::Text || (p[i].type == Piece::Word && isTextColumn(p[i].text)));
    };
    for (size_t i = 0; i < p.size(); ++i) {
        Piece &piece = p[i];
        if (piece.type == Piece::Word && piece.text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0
            && i + 1 < p.size() && p[i + 1].type == Piece::Text) {
            piece.text.clear();
        } else if (piece.type == Piece::Other && piece.text == QLatin1String("+")
                   && (isText(previousSolid(i)) || isText(nextSolid(i)))) {
            piece.text = QStringLiteral("||");
        } else if (isWord(piece, "TOP")) {
            const size_t before = previousSolid(i);
            if (before == std::string::npos || !(isWord(p[before], "SELECT") || isWord(p[before], "DISTINCT")))
                continue;
            size_t n = nextSolid(i);
            size_t last = n;
            if (n < p.size() && p[n].type == Piece::Open) {
                n = nextSolid(n);
                last = nextSolid(n);
                if (last >= p.size() || p[last].type != Piece::Close)
                    continue;
            }
            if (n >= p.size() || p[n].type != Piece::Number)
                continue;
            const QString count = p[n].text;
            for (size_t k = i; k <= last; ++k)
                p[k].text.clear();
            // The end of this SELECT: its closing parenthesis, a UNION, a ';' or the end.
            int depth = 0;
            size_t end = last + 1;
            for (; end < p.size(); ++end) {
                depth += p[end].type == Piece::Open ? 1 : p[end].type == Piece::Close ? -1 : 0;
                if (depth < 0 || (depth == 0 && (isWord(p[end], "UNION") || p[end].text == QLatin1String(";"))))
                    break;
            }
            size_t at = end;
            while (at > last + 1 && p[at - 1].type == Piece::Blank)
                --at;
            insertBefore[at] = QStringLiteral(" LIMIT ") + count + QLatin1Char(' ');
        }
    }
    QString out;
    for (size_t i = 0; i < p.size(); ++i) {
        out += insertBefore[i];
        out += p[i].text;
    }
    return out + insertBefore[p.size()];
}
