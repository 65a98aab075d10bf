/*
 * Gives the SQLite store SQL Server's way of comparing text: case-insensitive, with trailing
 * blanks ignored. registerMillCollation installs compareAsMill under kMillCollation on one
 * connection. withMillCollation splits a statement into pieces with sqlPieces, and Rewriter adds
 * COLLATE after the right operand of each comparison, after the left side of each IN list and
 * after each ORDER BY or GROUP BY item. Rewriter first marks pieces in collate_, then rebuilds the
 * text in its original order with the markers added.
 */
#include "collated_sql.h"

#include "sql_pieces.h"

#include <sqlite3.h>
#include <vector>

namespace {

// Trailing spaces are stripped before the case-insensitive comparison, so "abc  " equals "ABC";
// the result is reduced to -1, 0 or 1.
int compareAsMill(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    auto trimmed = [](const void *data, int length) {
        const char *text = static_cast<const char *>(data);
        while (length > 0 && text[length - 1] == ' ')
            --length;
        return QString::fromUtf8(text, length);
    };
    const int order = trimmed(a, lengthA).compare(trimmed(b, lengthB), Qt::CaseInsensitive);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

class Rewriter {
public:
    // collate_ has one extra slot, so an index equal to p_.size() is still valid.
    explicit Rewriter(std::vector<Piece> p) : p_(std::move(p)), collate_(p_.size() + 1, false) {}

    QString run()
    {
        for (size_t i = 0; i < p_.size(); ++i) {
            if (p_[i].type == Piece::Compare) {
                operandAfter(i);
            } else if (isWord(p_[i], "IN") && next(i) < p_.size() && p_[next(i)].type == Piece::Open) {
                // x IN (...): the list takes the collation from its left side.
                markBefore(i);
            } else if ((isWord(p_[i], "ORDER") || isWord(p_[i], "GROUP")) && next(i) < p_.size()
                       && isWord(p_[next(i)], "BY")) {
                // next(i) is BY, so the items begin at the piece after it.
                items(next(i) + 1);
            }
        }
        QString out;
        for (size_t i = 0; i < p_.size(); ++i) {
            out += p_[i].text;
            // The marker follows the piece's text: "x = 'a'" becomes "x = 'a' COLLATE MILL_CI".
            if (collate_[i])
                out += QStringLiteral(" COLLATE ") + QLatin1StringView(kMillCollation);
        }
        return out;
    }

private:
    // Returns the index of the next piece that is not blank, or p_.size() when there is none.
    size_t next(size_t i) const
    {
        ++i;
        while (i < p_.size() && p_[i].type == Piece::Blank)
            ++i;
        return i;
    }

    // The last piece of the operand that starts at i, or npos.
    size_t operandEnd(size_t i) const
    {
        if (i >= p_.size())
            return std::string::npos;
        const Piece &p = p_[i];
        // A parenthesized operand ends at its matching Close; a word followed by '(' is a call and
        // ends at the call's Close, so upper(x) is marked at its ")".
        if (p.type == Piece::Open)
            return closing(i);
        if (p.type == Piece::Text || p.type == Piece::Number)
            return i;
        if (p.type == Piece::Word) {
            const size_t after = next(i);
            if (after < p_.size() && p_[after].type == Piece::Open)
                return closing(after);
            return i;
        }
        return std::string::npos;
    }

    size_t closing(size_t open) const
    {
        int depth = 0;
        for (size_t i = open; i < p_.size(); ++i) {
            depth += p_[i].type == Piece::Open ? 1 : p_[i].type == Piece::Close ? -1 : 0;
            if (depth == 0)
                return i;
        }
        // Returns npos when the parentheses are unbalanced, so nothing gets marked.
        return std::string::npos;
    }

    // Marks an operand for the collation unless arithmetic goes on after it or it has one.
    void mark(size_t end)
    {
        const size_t after = next(end);
        if (after < p_.size()) {
            const Piece &p = p_[after];
            const bool arithmetic = p.type == Piece::Other && QStringLiteral("+-*/|%").contains(p.text.at(0));
            // An operand that already carries a COLLATE is skipped too, so the clause is never
            // doubled.
            if (arithmetic || isWord(p, "COLLATE"))
                return;  // + - * / ||: an expression, not a plain value
        }
        collate_[end] = true;
    }

    void operandAfter(size_t op)
    {
        // An operand that starts with another kind of piece, such as a unary minus, gets no
        // collation.
        const size_t end = operandEnd(next(op));
        if (end != std::string::npos)
            mark(end);
    }

    void markBefore(size_t in)
    {
        size_t i = in;
        // Walks back over blanks to the piece just before IN. Only a word or a string literal is
        // marked, so "f(x) IN (...)" is left alone.
        while (i > 0 && p_[i - 1].type == Piece::Blank)
            --i;
        if (i > 0 && (p_[i - 1].type == Piece::Word || p_[i - 1].type == Piece::Text))
            collate_[i - 1] = true;
    }

    // The items of ORDER BY / GROUP BY from i, up to a clause that ends them.
    void items(size_t i)
    {
        int depth = 0;
        size_t last = std::string::npos;
        // An item made only of Number pieces, such as ORDER BY 2, is left unmarked.
        bool plainNumber = true;
        auto finish = [&] {
            if (last != std::string::npos && !plainNumber)
                collate_[last] = true;
            last = std::string::npos;
            plainNumber = true;
        };
        for (; i < p_.size(); ++i) {
            const Piece &p = p_[i];
            if (p.type == Piece::Blank)
                continue;
            if (depth == 0) {
                // A Close at depth 0 ends a list inside a subquery; ASC and DESC end the current
                // item but not the list.
                if (p.type == Piece::Close || p.text == QLatin1String(";") || isWord(p, "HAVING") || isWord(p, "ORDER")
                    || isWord(p, "UNION") || isWord(p, "LIMIT") || isWord(p, "ASC") || isWord(p, "DESC")) {
                    finish();
                    if (isWord(p, "ASC") || isWord(p, "DESC"))
                        continue;
                    return;
                }
                if (p.type == Piece::Comma) {
                    finish();
                    continue;
                }
            }
            // Depth counts the parentheses inside an item, so the comma of coalesce(a, b) does not
            // split it.
            depth += p.type == Piece::Open ? 1 : p.type == Piece::Close ? -1 : 0;
            plainNumber = plainNumber && p.type == Piece::Number;
            // last is the item's last piece that is not blank, where COLLATE goes: "ORDER BY name
            // DESC" is marked after name.
            last = i;
        }
        finish();
    }

    std::vector<Piece> p_;
    std::vector<bool> collate_;
};

} // namespace

bool registerMillCollation(sqlite3 *handle)
{
    // No user data and no destructor are given, because the comparison depends only on the two
    // texts.
    return sqlite3_create_collation_v2(handle, kMillCollation, SQLITE_UTF8, nullptr, compareAsMill, nullptr)
           == SQLITE_OK;
}

QString withMillCollation(const QString &sql)
{
    return Rewriter(sqlPieces(sql)).run();
}
