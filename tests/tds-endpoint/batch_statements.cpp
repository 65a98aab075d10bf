/*
 * Splits a T-SQL batch into statements in one left-to-right scan, and writes session values into a
 * statement in place of its @@ variables. splitBatch copies string literals, quoted or bracketed
 * names and comments whole into the current piece, so their contents never split it. It also
 * tracks parenthesis depth and whether the scan is at the start of a line. A piece ends at a
 * top-level ';', or at a line-starting statement word that carriesOn does not tie to the piece
 * before it. withSessionValues works on one statement's text on its own.
 */
#include "batch_statements.h"

#include <QRegularExpression>

namespace {

bool isWordChar(QChar c)
{
    // '@' and '#' count as word characters, so @var and #temp names are read as one word and never
    // taken for a statement starter.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#');
}

QString firstWord(const QString &text)
{
    // Here \w+ stops at '@' or '#', unlike isWordChar; an empty or blank text gives "".
    static const QRegularExpression word(QStringLiteral("^\\s*(\\w+)"));
    return word.match(text).captured(1).toUpper();
}

// Whether a statement that begins with `word` on a new line carries on `current`.
bool carriesOn(const QString &current, const QString &word, bool updateHasSet, const QString &lastWord)
{
    const QString head = firstWord(current);
    // "UPDATE t\nSET a = 1" stays one statement; a second SET line after the UPDATE already has
    // its SET starts a new statement.
    if (word == QLatin1String("SET"))
        return head == QLatin1String("UPDATE") && !updateHasSet;
    if (word == QLatin1String("SELECT")) {
        static const QStringList joiners = {QStringLiteral("UNION"), QStringLiteral("ALL"), QStringLiteral("EXCEPT"),
                                            QStringLiteral("INTERSECT")};
        if (joiners.contains(lastWord))
            return true;
        // "INSERT INTO t (a)\nSELECT ..." carries on, while "INSERT ... VALUES (...)\nSELECT ..."
        // splits, because the VALUES form already has its rows.
        return head == QLatin1String("INSERT") && !current.contains(QLatin1String("VALUES"), Qt::CaseInsensitive);
    }
    return false;
}

} // namespace

QStringList splitBatch(const QString &batch)
{
    static const QStringList starters = {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                         QStringLiteral("DELETE"), QStringLiteral("SET")};
    QStringList pieces;
    QString current;
    int depth = 0;
    bool lineStart = true;
    bool updateHasSet = false;
    QString lastWord;
    // Resets the per-statement state so that the SET and UNION tracking of the next piece starts
    // fresh; a piece of only whitespace is dropped.
    auto finish = [&] {
        if (!current.trimmed().isEmpty())
            pieces << current;
        current.clear();
        updateHasSet = false;
        lastWord.clear();
    };
    qsizetype i = 0;
    const qsizetype n = batch.size();
    while (i < n) {
        const QChar c = batch.at(i);
        // A doubled closer ('' or ]]) is an escape and keeps the quoted part open; an unterminated
        // quote runs to the end of the batch, because j stops at n.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar closer = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (batch.at(j) == closer) {
                    if (j + 1 < n && batch.at(j + 1) == closer) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += batch.mid(i, j + 1 - i);
            i = j + 1;
            lineStart = false;
        } else if (c == QLatin1Char('-') && i + 1 < n && batch.at(i + 1) == QLatin1Char('-')) {
            // The comment stops before the newline, so the newline is handled next and still sets
            // lineStart; the comment itself leaves lineStart as it was.
            const qsizetype end = batch.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            current += batch.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && batch.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = batch.indexOf(QStringLiteral("*/"), i + 2);
            // An unterminated block comment takes the rest of the batch.
            const qsizetype stop = end < 0 ? n : end + 2;
            current += batch.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(';') && depth == 0) {
            finish();
            ++i;
            lineStart = true;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(batch.at(j)))
                ++j;
            const QString word = batch.mid(i, j - i).toUpper();
            // Example: for "SELECT 1\nSELECT 2", at the second SELECT lineStart is true, current
            // holds "SELECT 1\n" and carriesOn is false, so "SELECT 1\n" is finished and a new
            // piece begins.
            if (depth == 0 && lineStart && starters.contains(word) && !current.trimmed().isEmpty() &&
                !carriesOn(current, word, updateHasSet, lastWord))
                finish();
            // This is set after the split decision, so it is checked against the piece the word
            // joins; after a split the first word is SET, not UPDATE, and the flag stays false.
            if (depth == 0 && word == QLatin1String("SET") && firstWord(current) == QLatin1String("UPDATE"))
                updateHasSet = true;
            current += batch.mid(i, j - i);
            lastWord = word;
            i = j;
            lineStart = false;
        } else {
            // An unbalanced ')' never drives depth below zero.
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && depth > 0)
                --depth;
            if (c == QLatin1Char('\n'))
                lineStart = true;
            else if (!c.isSpace())
                lineStart = false;
            current += c;
            ++i;
        }
    }
    finish();
    return pieces;
}

QString withSessionValues(const QString &sql, const SessionValues &values)
{
    // Without "@@" the text comes back unchanged, with no regular expression run.
    if (!sql.contains(QLatin1String("@@")))
        return sql;
    QString out = sql;
    // Matching ignores case and stops at a word boundary: with rowCount 3, "SELECT @@rowcount"
    // becomes "SELECT 3", while @@ROWCOUNTX is left as it is.
    out.replace(QRegularExpression(QStringLiteral("@@ROWCOUNT\\b"), QRegularExpression::CaseInsensitiveOption),
                QString::number(values.rowCount));
    out.replace(QRegularExpression(QStringLiteral("@@OPTIONS\\b"), QRegularExpression::CaseInsensitiveOption),
                QString::number(values.options));
    out.replace(QRegularExpression(QStringLiteral("@@TRANCOUNT\\b"), QRegularExpression::CaseInsensitiveOption),
                QString::number(values.transactionCount));
    return out;
}
