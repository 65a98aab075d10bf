/*
 * Rewrites one T-SQL statement for SQLite by editing its lexical pieces in place: rewritten pieces
 * get new text, dropped ones are emptied, and added text (the LIMIT of a TOP) is parked in
 * insertBefore under the piece it must precede. The pieces are then joined in order, so all the
 * rewrites leave alone, spacing included, comes out as it went in.
 */
#include "tsql_to_sqlite.h"

#include "mill_columns.h"
#include "sql_pieces.h"

#include <string>
#include <vector>

namespace {

// A name, dotted or not, of a varchar column of the production tables.
bool isTextColumn(const QString &name)
{
    // Only the part after the last dot counts, and the first table in mill::tables() having such a
    // column decides its type.
    const QString column = name.section(QLatin1Char('.'), -1);
    for (const mill::Table &table : mill::tables()) {
        if (const auto type = mill::columnType(table, column))
            return *type == mill::ColumnType::Varchar;
    }
    return false;
}

} // namespace

QString tsqlForSqlite(const QString &statement, const QString &now)
{
    std::vector<Piece> p = sqlPieces(statement);
    // One slot per piece plus one for text after the last piece.
    std::vector<QString> insertBefore(p.size() + 1);
    // Returns p.size() when only blanks follow; previousSolid returns npos when nothing solid
    // precedes.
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
        const size_t next = nextSolid(i);
        // Only a call is renamed: ISNULL followed, blanks allowed, by an opening parenthesis.
        if (isWord(piece, "ISNULL") && next < p.size() && p[next].type == Piece::Open) {
            piece.text = QStringLiteral("IFNULL");
        } else if (isWord(piece, "GETDATE") && next < p.size() && p[next].type == Piece::Open) {
            const size_t close = nextSolid(next);
            // Only an empty argument list is replaced; everything from after GETDATE to its
            // closing parenthesis is emptied, blanks included.
            if (close >= p.size() || p[close].type != Piece::Close)
                continue;
            for (size_t k = i + 1; k <= close; ++k)
                p[k].text.clear();
            piece.text = QLatin1Char('\'') + now + QLatin1Char('\'');
        } else if (isWord(piece, "WITH") && next < p.size() && p[next].type == Piece::Open) {
            // A common table expression names itself after WITH; a table hint list opens at once.
            int depth = 0;
            size_t k = next;
            // Finds the parenthesis that closes the hint list; if none does, everything from WITH
            // to the end is dropped.
            for (; k < p.size(); ++k) {
                depth += p[k].type == Piece::Open ? 1 : p[k].type == Piece::Close ? -1 : 0;
                if (depth == 0)
                    break;
            }
            for (size_t c = i; c <= k && c < p.size(); ++c)
                p[c].text.clear();
            i = k;
        } else if (piece.type == Piece::Word && piece.text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0
                   && i + 1 < p.size() && p[i + 1].type == Piece::Text) {
            // Only when the literal follows with no blank between.
            piece.text.clear();
        } else if (piece.type == Piece::Other && piece.text == QLatin1String("+")
                   && (isText(previousSolid(i)) || isText(nextSolid(i)))) {
            piece.text = QStringLiteral("||");
        } else if (isWord(piece, "TOP")) {
            const size_t before = previousSolid(i);
            // TOP anywhere but right after SELECT or DISTINCT is left as it is.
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
            // Everything from TOP to the count or its closing parenthesis is emptied, so SELECT
            // TOP 5 a keeps the blank before TOP and the one after 5.
            for (size_t k = i; k <= last; ++k)
                p[k].text.clear();
            // The end of this SELECT: its closing parenthesis, a UNION, a ';' or the end.
            int depth = 0;
            size_t end = last + 1;
            for (; end < p.size(); ++end) {
                depth += p[end].type == Piece::Open ? 1 : p[end].type == Piece::Close ? -1 : 0;
                // A closing parenthesis taking depth below zero belongs to the enclosing subquery,
                // so LIMIT lands inside that subquery.
                if (depth < 0 || (depth == 0 && (isWord(p[end], "UNION") || p[end].text == QLatin1String(";"))))
                    break;
            }
            size_t at = end;
            // Steps back over trailing blanks, so SELECT TOP 5 a FROM t followed by blanks becomes
            // SELECT  a FROM t LIMIT 5 with those blanks after it.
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
