/*
 * Rewrites a statement in one pass: a Scanner walks it, quoted parts and comments are copied
 * whole, and each word is checked for the four rewrites. The consume helpers advance the scanner
 * past a matched pattern and put it back where it was when the pattern does not match, so a failed
 * match copies the text unchanged.
 */
#include "db/sqlite_dialect.h"

namespace {

// '@', '#' and '$' count as word characters, so "@GETDATE" or "#ISNULL" is one word and never
// matches a keyword.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')
        || c == QLatin1Char('$');
}

// Only blanks on one line, so removing SET NOCOUNT never swallows the line break after it.
bool isLineBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

class Scanner {
public:
    explicit Scanner(const QString &sql) : sql_(sql) {}

    bool atEnd() const { return pos_ >= sql_.size(); }
    QChar peek(qsizetype ahead = 0) const
    {
        // Past the end this gives a null QChar, which equals none of the characters tested, so
        // every loop on peek stops there.
        return pos_ + ahead < sql_.size() ? sql_.at(pos_ + ahead) : QChar();
    }
    qsizetype pos() const { return pos_; }
    void seek(qsizetype pos) { pos_ = pos; }

    // Up to and including the closing character; a doubled closer stands for itself.
    QStringView quoted(QChar closer)
    {
        const qsizetype start = pos_++;
        while (pos_ < sql_.size()) {
            if (sql_.at(pos_++) != closer)
                continue;
            // A doubled closer is taken as part of the text: in 'it''s' the second quote is
            // followed by a third, so the scan goes on. A literal that never closes runs to the
            // end.
            if (peek() != closer)
                break;
            ++pos_;
        }
        return view(start);
    }

    QStringView until(QStringView end)
    {
        const qsizetype start = pos_;
        const qsizetype found = sql_.indexOf(end, pos_ + 2);
        pos_ = found < 0 ? sql_.size() : found + end.size();
        return view(start);
    }

    QStringView word()
    {
        const qsizetype start = pos_;
        while (pos_ < sql_.size() && isWordChar(sql_.at(pos_)))
            ++pos_;
        return view(start);
    }

    void skipSpace()
    {
        while (pos_ < sql_.size() && sql_.at(pos_).isSpace())
            ++pos_;
    }

    // Skips blanks, then the word if it follows (any case); false leaves the position unchanged.
    bool acceptWord(QStringView expected)
    {
        const qsizetype saved = pos_;
        skipSpace();
        // When no word follows, word() is empty and the compare fails; a longer word such as
        // NOCOUNTX fails too.
        if (word().compare(expected, Qt::CaseInsensitive) == 0)
            return true;
        pos_ = saved;
        return false;
    }

    bool acceptChar(QChar expected)
    {
        const qsizetype saved = pos_;
        skipSpace();
        if (peek() == expected) {
            ++pos_;
            return true;
        }
        pos_ = saved;
        return false;
    }

private:
    QStringView view(qsizetype start) const { return QStringView(sql_).mid(start, pos_ - start); }

    const QString &sql_;
    qsizetype pos_ = 0;
};

// After the word SET: NOCOUNT ON|OFF, then blanks on the same line and an optional ';'.
bool consumeNoCount(Scanner &in)
{
    const qsizetype saved = in.pos();
    // "SET NOCOUNT ON;\nSELECT" leaves "\nSELECT": the word SET was already read and is never
    // written out.
    if (in.acceptWord(u"NOCOUNT") && (in.acceptWord(u"ON") || in.acceptWord(u"OFF"))) {
        while (isLineBlank(in.peek()))
            in.seek(in.pos() + 1);
        if (in.peek() == QLatin1Char(';'))
            in.seek(in.pos() + 1);
        while (isLineBlank(in.peek()))
            in.seek(in.pos() + 1);
        return true;
    }
    in.seek(saved);
    return false;
}

// After the word GETDATE: "( )".
bool consumeEmptyCall(Scanner &in)
{
    const qsizetype saved = in.pos();
    // Blanks inside are allowed, so "GETDATE ( )" matches as well.
    if (in.acceptChar(QLatin1Char('(')) && in.acceptChar(QLatin1Char(')')))
        return true;
    in.seek(saved);
    return false;
}

// After the word WITH: "( word, word ... )", a table's lock hints.
bool consumeTableHints(Scanner &in)
{
    const qsizetype saved = in.pos();
    if (in.acceptChar(QLatin1Char('('))) {
        // Each pass needs one hint word, then either ")" to finish or "," for another. "WITH
        // (NOLOCK, ROWLOCK)" is removed, while "WITH ()" or "WITH x AS (" keeps WITH.
        do {
            in.skipSpace();
            if (in.word().isEmpty())
                break;
            if (in.acceptChar(QLatin1Char(')')))
                return true;
        } while (in.acceptChar(QLatin1Char(',')));
    }
    in.seek(saved);
    return false;
}

bool nextIsOpenParen(Scanner &in)
{
    const qsizetype saved = in.pos();
    // Only looks ahead: ISNULL without a following "(" is kept as a name.
    const bool found = in.acceptChar(QLatin1Char('('));
    in.seek(saved);
    return found;
}

} // namespace

QString adaptToSqlite(const QString &sql, const QString &now)
{
    QString out;
    out.reserve(sql.size() + 16);
    // now goes between quotes as given.
    const QString nowLiteral = QLatin1Char('\'') + now + QLatin1Char('\'');
    Scanner in(sql);
    while (!in.atEnd()) {
        const QChar c = in.peek();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            out += in.quoted(c);
        } else if (c == QLatin1Char('[')) {
            out += in.quoted(QLatin1Char(']'));
        } else if (c == QLatin1Char('-') && in.peek(1) == QLatin1Char('-')) {
            out += in.until(u"\n");
        } else if (c == QLatin1Char('/') && in.peek(1) == QLatin1Char('*')) {
            out += in.until(u"*/");
        } else if (isWordChar(c)) {
            const QStringView word = in.word();
            // A SET not followed by NOCOUNT ON or OFF falls through and is written back as it
            // stood.
            if (word.compare(u"SET", Qt::CaseInsensitive) == 0 && consumeNoCount(in))
                continue;
            if (word.compare(u"WITH", Qt::CaseInsensitive) == 0 && consumeTableHints(in)) {
                // The blank before WITH stays; the hints leave nothing behind.
                continue;
            }
            if (word.compare(u"GETDATE", Qt::CaseInsensitive) == 0 && consumeEmptyCall(in))
                out += nowLiteral;
            else if (word.compare(u"ISNULL", Qt::CaseInsensitive) == 0 && nextIsOpenParen(in))
                out += QStringLiteral("IFNULL");
            else
                out += word;
        } else {
            // Any other character, blanks included, is copied one at a time.
            out += c;
            in.seek(in.pos() + 1);
        }
    }
    return out;
}
