/*
 * Splits SQL script text into statements, runs them in order on a Qt SQL connection, and reads a
 * query's first row as text. splitSqlStatements reads the text once as a small state machine. For
 * each statement it fills two buffers: the text as written, which is what gets run, and the same
 * text without comments, which decides trigger handling and blankness.
 */
#include "support/sql_script.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// The code of a statement without its comments, to recognise what kind of statement it is.
bool isTriggerDefinition(const QString &code)
{
    // Anchored at the start of the comment-free code, so TRIGGER later in a statement does not
    // count; "create temp trigger" matches too.
    static const QRegularExpression trigger(QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return trigger.match(code).hasMatch();
}

bool endsWithEndKeyword(const QString &code)
{
    // Matches only when END is the last word before trailing whitespace, so a trigger's closing
    // "END;" ends it while its inner semicolons do not.
    static const QRegularExpression end(QStringLiteral("\\bEND\\s*$"), QRegularExpression::CaseInsensitiveOption);
    return end.match(code).hasMatch();
}

void appendStatement(QStringList &statements, const QString &statement, const QString &code)
{
    // Judged on the comment-free code, so a piece of only comments is dropped, while a kept
    // statement keeps its comments.
    if (!code.trimmed().isEmpty())
        statements.append(statement.trimmed());
}

}  // namespace

QStringList splitSqlStatements(const QString &text)
{
    enum class State { Code, SingleQuote, DoubleQuote, Bracket, LineComment, BlockComment };
    QStringList statements;
    QString statement;  // as written, comments included
    QString code;       // the same without comments
    State state = State::Code;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        switch (state) {
        case State::Code:
            // The semicolon itself goes into neither buffer. Example: in "CREATE TRIGGER t AFTER
            // INSERT ON a BEGIN DELETE FROM b; END;" the first semicolon sees code ending "FROM b"
            // and stays in the statement; the second sees END and cuts.
            if (c == u';' && (!isTriggerDefinition(code) || endsWithEndKeyword(code))) {
                appendStatement(statements, statement, code);
                statement.clear();
                code.clear();
                continue;
            }
            if (c == u'-' && next == u'-')
                state = State::LineComment;
            else if (c == u'/' && next == u'*') {
                state = State::BlockComment;
                statement += c;
                statement += next;
                ++i;
                continue;
            } else if (c == u'\'')
                state = State::SingleQuote;
            else if (c == u'"')
                state = State::DoubleQuote;
            else if (c == u'[')
                state = State::Bracket;
            break;
        case State::SingleQuote:
            if (c == u'\'')
                state = State::Code;  // a doubled quote leaves and re-enters at once
            break;
        case State::DoubleQuote:
            if (c == u'"')
                state = State::Code;
            break;
        case State::Bracket:
            if (c == u']')
                state = State::Code;
            break;
        case State::LineComment:
            if (c == u'\n') {
                state = State::Code;
                // The newline keeps the words on either side of a line comment apart in the code
                // buffer.
                code += u'\n';
            }
            statement += c;
            continue;
        case State::BlockComment:
            statement += c;
            if (c == u'*' && next == u'/') {
                statement += next;
                ++i;
                state = State::Code;
                code += u' ';
            }
            continue;
        }
        statement += c;
        if (state != State::LineComment)
            code += c;
    }
    appendStatement(statements, statement, code);
    return statements;
}

bool runSqlText(QSqlDatabase &database, const QString &text, QString *error)
{
    const QStringList statements = splitSqlStatements(text);
    for (const QString &statement : statements) {
        QSqlQuery query(database);
        // Statements that ran before a failure stay applied.
        if (!query.exec(statement)) {
            if (error)
                *error = QStringLiteral("%1 (in: %2)").arg(query.lastError().text(), statement.left(200));
            return false;
        }
    }
    return true;
}

QString firstRowText(QSqlDatabase &database, const QString &select, QString *error)
{
    QSqlQuery query(database);
    if (!query.exec(select)) {
        if (error)
            *error = query.lastError().text();
        return QString();
    }
    if (!query.next())
        return QStringLiteral("<none>");
    QStringList columns;
    const int count = query.record().count();
    for (int i = 0; i < count; ++i) {
        const QVariant value = query.value(i);
        columns.append(value.isNull() ? QStringLiteral("<null>") : value.toString());
    }
    return columns.join(u'|');
}
