/*
 * Splits SQL text into contiguous pieces that, joined in order, give the text back exactly: blanks
 * (whitespace and comments), quoted text, quoted or bracketed names, numbers, names, parentheses,
 * commas and comparison operators, with any other character as a piece of its own.
 */
#include "sql_pieces.h"

namespace {

// The dot makes a qualified name such as dbo.T one word, and @ and # keep variables and temporary
// tables whole.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')
           || c == QLatin1Char('$') || c == QLatin1Char('.');
}

} // namespace

std::vector<Piece> sqlPieces(const QString &sql)
{
    std::vector<Piece> out;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const qsizetype start = i;
        const QChar c = sql.at(i);
        Piece::Type type = Piece::Other;
        if (c.isSpace()) {
            while (i < n && sql.at(i).isSpace())
                ++i;
            type = Piece::Blank;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // The newline stays out of the comment and starts the next blank piece; an unended
            // comment runs to the end.
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            type = Piece::Blank;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            type = Piece::Blank;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar closer = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            for (++i; i < n; ++i) {
                if (sql.at(i) != closer)
                    continue;
                // A doubled quote inside '...' or "..." is an escaped one, so 'it''s' stays one
                // piece; ]] is not read this way, so [a]]b] ends at its first ].
                if (i + 1 < n && sql.at(i + 1) == closer && closer != QLatin1Char(']')) {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            type = c == QLatin1Char('\'') ? Piece::Text : Piece::Word;
        } else if (c.isDigit()) {
            // Digits and dots run together, so 1.2.3 is one number; a leading minus is a piece of
            // its own.
            while (i < n && (sql.at(i).isDigit() || sql.at(i) == QLatin1Char('.')))
                ++i;
            type = Piece::Number;
        } else if (isNameChar(c)) {
            while (i < n && isNameChar(sql.at(i)))
                ++i;
            type = Piece::Word;
        } else if (c == QLatin1Char('(')) {
            ++i;
            type = Piece::Open;
        } else if (c == QLatin1Char(')')) {
            ++i;
            type = Piece::Close;
        } else if (c == QLatin1Char(',')) {
            ++i;
            type = Piece::Comma;
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) {
            ++i;
            if (i < n && (sql.at(i) == QLatin1Char('=') || sql.at(i) == QLatin1Char('>')))
                ++i;
            type = Piece::Compare;
        } else {
            ++i;
        }
        out.push_back({type, sql.mid(start, i - start)});
    }
    return out;
}

bool isWord(const Piece &p, const char *word)
{
    return p.type == Piece::Word && p.text.compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
}

QString joined(const std::vector<Piece> &pieces, size_t from, size_t to)
{
    QString out;
    // A to past the end stops at the last piece; from at or past to gives "".
    for (size_t i = from; i < to && i < pieces.size(); ++i)
        out += pieces[i].text;
    return out;
}
