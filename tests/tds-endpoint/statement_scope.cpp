/*
 * Works out, from a statement's text, which tables it touches, the seek-key values its conditions
 * pin down for each, and the lock mode each needs. tokens() turns the pieces into upper-cased
 * names, literal values and punctuation. statementScope() reads the table lists after FROM, JOIN,
 * INTO or a leading UPDATE, and gathers the equalities of WHERE, ON and HAVING into an Equalities
 * set that follows column-to-column equalities across tables. It takes an INSERT's key values from
 * its column list and VALUES, and builds one LockRequest per table use in the order the tables
 * were named.
 */
#include "statement_scope.h"

#include "mill_columns.h"
#include "mill_keys.h"
#include "sql_pieces.h"

#include <QHash>
#include <QSet>

namespace {

// One unit of the analysis: Word for names and keywords, Literal for quoted text and numbers,
// Punct for every other piece.
struct Token {
    enum Type { Word, Literal, Punct } type;
    QString text;  // a word upper-cased (a qualified name keeps its dot), a literal's value
};

// The pieces as the analysis reads them: names upper-cased and unquoted (A.[COL] is A.COL),
// literals by their value (N'...' too, '' unescaped), blanks and comments left out.
std::vector<Token> tokens(const QString &sql)
{
    std::vector<Token> out;
    const std::vector<Piece> pieces = sqlPieces(sql);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece &p = pieces[i];
        switch (p.type) {
        case Piece::Blank:
            break;
        case Piece::Word: {
            // An N directly followed by a quoted piece is the national-text prefix and is dropped;
            // an N anywhere else stays a name.
            if (p.text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 && i + 1 < pieces.size()
                && pieces[i + 1].type == Piece::Text)
                break;  // the N of N'...'
            QString name = p.text;
            if (name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char('"')))
                name = name.mid(1, name.size() - 2);
            name = name.toUpper();
            // A name that follows one ending in a dot is glued to it, so a dotted name whose last
            // part is quoted still reaches the analysis as one word: A. then [COL] gives A.COL.
            if (!out.empty() && out.back().type == Token::Word && out.back().text.endsWith(QLatin1Char('.')))
                out.back().text += name;
            else
                out.push_back({Token::Word, name});
            break;
        }
        case Piece::Text:
            // The quotes are cut off and each doubled quote is made single: 'O''NEIL' gives
            // O'NEIL.
            out.push_back(
                {Token::Literal, p.text.mid(1, p.text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"))});
            break;
        case Piece::Number:
            out.push_back({Token::Literal, p.text});
            break;
        default:
            out.push_back({Token::Punct, p.text});
            break;
        }
    }
    return out;
}

// Words that end a table list or an alias, and that are never taken for a column name in a
// condition.
const QSet<QString> &keywords()
{
    static const QSet<QString> words = {
        QStringLiteral("WHERE"),  QStringLiteral("ON"),    QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),
        QStringLiteral("INNER"),  QStringLiteral("OUTER"), QStringLiteral("JOIN"),   QStringLiteral("GROUP"),
        QStringLiteral("ORDER"),  QStringLiteral("SET"),   QStringLiteral("WITH"),   QStringLiteral("VALUES"),
        QStringLiteral("SELECT"), QStringLiteral("UNION"), QStringLiteral("HAVING"), QStringLiteral("CROSS"),
        QStringLiteral("FULL"),   QStringLiteral("FROM"),  QStringLiteral("AND"),    QStringLiteral("OR"),
    };
    return words;
}

// One table named in the statement: its name without a DBO. prefix, the alias it is referred to by
// (the name itself when none is given), and whether its WITH hints ask for UPDLOCK/XLOCK or
// HOLDLOCK/SERIALIZABLE.
struct TableUse {
    QString table;
    QString alias;
    bool updLock = false;
    bool holdLock = false;
};

// Also true when mill::findTable does not know the table, so an unqualified column is tied to
// every table whose schema is unknown.
bool hasColumn(const QString &table, const QString &column)
{
    const mill::Table *t = mill::findTable(table);
    return !t || mill::columnType(*t, column).has_value();
}

// Sets of column nodes known to be equal, each set found through its root, with values stored
// under a root; value() keeps the first value stored under a root and ignores later ones.
class Equalities {
public:
    // Hangs a's root under b's root: a value stored under b's root stays the set's value, while
    // one stored only under a's old root is no longer found by valueOf.
    void join(const QString &a, const QString &b) { parent_[root(a)] = root(b); }
    void value(const QString &node, const QString &v)
    {
        const QString r = root(node);
        if (!values_.contains(r))
            values_.insert(r, v);
    }
    std::optional<QString> valueOf(const QString &node)
    {
        const QString r = root(node);
        return values_.contains(r) ? std::optional<QString>(values_.value(r)) : std::nullopt;
    }

private:
    QString root(const QString &node)
    {
        QString r = node;
        // Follows parent links until it reaches a node that has no link or points to itself.
        while (parent_.contains(r) && parent_.value(r) != r)
            r = parent_.value(r);
        return r;
    }
    QHash<QString, QString> parent_;
    QHash<QString, QString> values_;
};

} // namespace

StatementScope statementScope(const QString &sql)
{
    std::vector<Token> t = tokens(sql);
    // SET NOCOUNT at the head of the batch is a session option, not the statement.
    if (t.size() >= 3 && t[0].text == QLatin1String("SET") && t[1].text == QLatin1String("NOCOUNT")) {
        // The three tokens are SET, NOCOUNT and its ON or OFF; a ; after them is dropped too.
        t.erase(t.begin(), t.begin() + 3);
        if (!t.empty() && t[0].type == Token::Punct && t[0].text == QLatin1String(";"))
            t.erase(t.begin());
    }
    StatementScope scope;
    // A statement that starts with no word, or with any verb but SELECT, INSERT, UPDATE or DELETE,
    // keeps Kind::Other and has no requests.
    if (t.empty() || t[0].type != Token::Word)
        return scope;
    const QString first = t[0].text;
    if (first == QLatin1String("SELECT"))
        scope.kind = StatementScope::Kind::Select;
    else if (first == QLatin1String("INSERT"))
        scope.kind = StatementScope::Kind::Insert;
    else if (first == QLatin1String("UPDATE"))
        scope.kind = StatementScope::Kind::Update;
    else if (first == QLatin1String("DELETE"))
        scope.kind = StatementScope::Kind::Delete;
    else
        return scope;

    // These give an empty word or false past the end, so the scans below can look ahead without
    // bounds checks.
    auto word = [&](size_t i) { return i < t.size() && t[i].type == Token::Word ? t[i].text : QString(); };
    auto punct = [&](size_t i, const char *p) {
        return i < t.size() && t[i].type == Token::Punct && t[i].text == QLatin1StringView(p);
    };

    // The tables, their aliases and hints.
    std::vector<TableUse> uses;
    // The position of the token after an INSERT's INTO table, its alias and hints; a ( there opens
    // the column list.
    size_t insertColumnsAt = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const QString w = word(i);
        // UPDATE starts a table list only as the first word.
        if (w != QLatin1String("FROM") && w != QLatin1String("JOIN") && w != QLatin1String("INTO")
            && !(w == QLatin1String("UPDATE") && i == 0))
            continue;
        size_t j = i + 1;
        // Reads a comma-separated list in which each entry is a name, an optional AS and alias,
        // and optional WITH (hints). Example: FROM DBO.COILS C WITH (UPDLOCK), PLAN P gives COILS
        // with alias C and updLock, then PLAN with alias P.
        for (;;) {
            QString name = word(j);
            if (name.isEmpty() || keywords().contains(name))
                break;
            if (name.startsWith(QLatin1String("DBO.")))
                name = name.mid(4);
            TableUse use{name, name};
            ++j;
            if (word(j) == QLatin1String("AS"))
                ++j;
            // Any following word that is not a keyword is the alias; in FROM COILS WHERE the alias
            // stays COILS.
            if (!word(j).isEmpty() && !keywords().contains(word(j)))
                use.alias = word(j++);
            if (word(j) == QLatin1String("WITH") && punct(j + 1, "(")) {
                for (j += 2; j < t.size() && !punct(j, ")"); ++j) {
                    use.updLock |= word(j) == QLatin1String("UPDLOCK") || word(j) == QLatin1String("XLOCK");
                    use.holdLock |= word(j) == QLatin1String("HOLDLOCK") || word(j) == QLatin1String("SERIALIZABLE");
                }
                // Steps over the hints' closing ).
                ++j;
            }
            if (w == QLatin1String("INTO"))
                insertColumnsAt = j;
            uses.push_back(use);
            // A comma continues the list; a JOIN starts a new list when the outer loop reaches it.
            if (!punct(j, ","))
                break;
            ++j;
        }
    }
    // When no table was found, the kind is known but there are no requests.
    if (uses.empty())
        return scope;

    // Equalities of the conditions (WHERE, ON, HAVING), never the SET list's assignments.
    auto nodesOf = [&](const QString &ref) {
        // A column reference becomes nodes named "use index.column": A.ROLL_NUM, with A the alias
        // of use 1, gives 1.ROLL_NUM. An unqualified ROLL_NUM gives one node for every use whose
        // table has that column, so it can give several nodes or none.
        QStringList nodes;
        const qsizetype dot = ref.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) {
            const QString alias = ref.left(dot);
            const QString column = ref.mid(dot + 1);
            for (size_t u = 0; u < uses.size(); ++u) {
                if (uses[u].alias == alias)
                    nodes << QStringLiteral("%1.%2").arg(u).arg(column);
            }
            if (nodes.isEmpty())
                nodes << ref;  // a derived table's column
            return nodes;
        }
        for (size_t u = 0; u < uses.size(); ++u) {
            if (hasColumn(uses[u].table, ref))
                nodes << QStringLiteral("%1.%2").arg(u).arg(ref);
        }
        return nodes;
    };
    Equalities eq;
    bool inCondition = false;
    bool anyOr = false;
    // One pass over the tokens: inCondition is on from WHERE, ON or HAVING until a word that
    // starts a select list, SET list, grouping, ordering, table list or VALUES.
    for (size_t i = 0; i < t.size(); ++i) {
        const QString w = word(i);
        if (w == QLatin1String("WHERE") || w == QLatin1String("ON") || w == QLatin1String("HAVING")) {
            inCondition = true;
        } else if (w == QLatin1String("SELECT") || w == QLatin1String("SET") || w == QLatin1String("GROUP")
                   || w == QLatin1String("ORDER") || w == QLatin1String("FROM") || w == QLatin1String("JOIN")
                   || w == QLatin1String("VALUES")) {
            inCondition = false;
        } else if (inCondition && w == QLatin1String("OR")) {
            // One OR in any condition clears the pinned range of every table below, not just the
            // range of that clause.
            anyOr = true;
        }
        if (!inCondition || !punct(i + 1, "=") || i + 2 >= t.size())
            continue;
        // The left side must be a bare word: not a keyword, not the part after a dot, and not
        // preceded by punctuation other than (, so in X + A = 1 the A is not taken.
        const bool leftIsRef = !w.isEmpty() && !keywords().contains(w) && !punct(i - 1, ".");
        if (!leftIsRef || (i > 0 && t[i - 1].type == Token::Punct && !punct(i - 1, "(")))
            continue;
        // The right side is the single token after =; the token after it must be ), a comma, a
        // word such as AND, or nothing.
        const Token &right = t[i + 2];
        if (i + 3 < t.size() && t[i + 3].type == Token::Punct && !punct(i + 3, ")") && !punct(i + 3, ","))
            continue;  // "A = 'x' + B": no plain value
        for (const QString &node : nodesOf(w)) {
            if (right.type == Token::Literal) {
                // Every node the left side names takes the normalised literal; a name on the right
                // joins the sets instead, which is how A.ROLL_NUM = H.ROLL_NUM carries a value
                // from one table to the other.
                eq.value(node, LockTable::normalised(right.text));
            } else if (right.type == Token::Word && !keywords().contains(right.text)) {
                for (const QString &other : nodesOf(right.text))
                    eq.join(node, other);
            }
        }
    }

    // The key values of an insert's column list and VALUES.
    QHash<QString, QString> inserted;
    // Applies only when a ( column list follows INTO's table; an INSERT without a list, or INSERT
    // ... SELECT, pins its target only through conditions, if it has any.
    if (scope.kind == StatementScope::Kind::Insert && punct(insertColumnsAt, "(")) {
        QStringList columns;
        size_t j = insertColumnsAt + 1;
        for (; j < t.size() && !punct(j, ")"); ++j) {
            if (t[j].type == Token::Word)
                columns << t[j].text;
        }
        // Values are matched to columns by position; only the first row of VALUES is read, up to
        // its closing ) or until the columns run out.
        if (word(j + 1) == QLatin1String("VALUES") && punct(j + 2, "(")) {
            int depth = 0;
            int column = 0;
            bool plain = true;
            QString value;
            for (j += 3; j < t.size() && column < columns.size(); ++j) {
                // A comma or ) at depth 0 closes one value, which counts only if it was a single
                // literal: 'R1' is kept, while 'R' + '1' or GETDATE() are not.
                if (depth == 0 && (punct(j, ",") || punct(j, ")"))) {
                    if (plain && !value.isNull())
                        inserted.insert(columns[column], LockTable::normalised(value));
                    ++column;
                    plain = true;
                    value = QString();
                    if (punct(j, ")"))
                        break;
                    continue;
                }
                // Nested parentheses are tracked so that the commas of a function call do not
                // close a value.
                depth += punct(j, "(") ? 1 : punct(j, ")") ? -1 : 0;
                if (t[j].type == Token::Literal && value.isNull())
                    value = t[j].text;
                else
                    plain = false;
            }
        }
    }

    // One request per table use, in the order named. The range is the longest leading part of the
    // seek key that has values: with a key (ROLL_NUM, SEQ) and only ROLL_NUM = 'R1' pinned, the
    // range is just R1; with SEQ pinned alone, it is empty.
    for (size_t u = 0; u < uses.size(); ++u) {
        const TableUse &use = uses[u];
        LockRequest request{use.table, {}, LockMode::Read};
        for (const QString &column : seekKeyOf(use.table)) {
            // The INSERT's own table takes its values from VALUES; every other use takes them from
            // the conditions.
            const std::optional<QString> v =
                scope.kind == StatementScope::Kind::Insert && u == 0
                    ? (inserted.contains(column) ? std::optional<QString>(inserted.value(column)) : std::nullopt)
                    : eq.valueOf(QStringLiteral("%1.%2").arg(u).arg(column));
            if (!v || anyOr)
                break;
            request.range << *v;
        }
        // Only the first use is written; the others are read, more strongly when their hints ask
        // for it, with UPDLOCK taking precedence over HOLDLOCK.
        const bool target = u == 0 && scope.kind != StatementScope::Kind::Select;
        if (target && scope.kind == StatementScope::Kind::Insert)
            request.mode = LockMode::Insert;
        else if (target)
            request.mode = LockMode::Write;
        else if (use.updLock)
            request.mode = LockMode::Update;
        else if (use.holdLock)
            request.mode = LockMode::HeldRead;
        scope.holdsLocks |= request.mode != LockMode::Read;
        scope.requests.push_back(request);
    }
    return scope;
}
