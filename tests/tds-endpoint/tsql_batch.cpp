/*
 * Splits a T-SQL batch into statements by walking its lexical pieces: at the top parenthesis level
 * a semicolon ends a statement, and so does a statement keyword once a statement has begun, unless
 * it continues the current one (a WITH's body, INSERT ... SELECT, a set operator, UPDATE ... SET).
 * Nothing inside parentheses splits.
 */
#include "tsql_batch.h"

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
    // Each cut keeps a ';' with the statement before it and drops text that is empty or only ';';
    // previous is not reset.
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
        // A statement's own first word never cuts, because first is set only further down.
        if (depth == 0 && !first.isEmpty() && startsStatement(piece)) {
            // A common table expression's head ends in the statement it belongs to.
            bool continues = first == QLatin1String("WITH") && !sawSet;
            // A WITH's head continues only up to the first statement keyword; later ones cut.
            if (continues)
                sawSet = true;
            else if (isWord(piece, "SELECT"))
                continues = (first == QLatin1String("INSERT") && !sawValues) || previous == QLatin1String("UNION")
                            || previous == QLatin1String("ALL") || previous == QLatin1String("EXCEPT")
                            || previous == QLatin1String("INTERSECT");
            else if (isWord(piece, "SET") && first == QLatin1String("UPDATE") && !sawSet)
                continues = sawSet = true;
            // SET NOCOUNT ON UPDATE t SET a = 1 cuts before UPDATE, whose first SET then continues
            // it; INSERT INTO t VALUES (1) SELECT 2 cuts before SELECT.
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
    // Flushes the last statement, which needs no semicolon.
    cut(p.size());
    return statements;
}
