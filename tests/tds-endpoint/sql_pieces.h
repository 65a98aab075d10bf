#pragma once

#include <QString>
#include <vector>

// A statement cut into pieces that join back to its exact text: blanks and comments, names
// (dotted, or quoted in [] or ""), '...' literals, numbers, parentheses, commas, comparison
// operators, and single other characters. The rewrites of the endpoint work on these, so that
// nothing inside a literal is ever taken for SQL.
struct Piece {
    enum Type { Blank, Word, Text, Number, Open, Close, Comma, Compare, Other } type;
    QString text;
};

std::vector<Piece> sqlPieces(const QString &sql);
bool isWord(const Piece &p, const char *word);
QString joined(const std::vector<Piece> &pieces, size_t from, size_t to);
