#include "db/db_query.h"

#include "db/column_text.h"
#include "db/db_connection.h"
#include "db/db_link.h"
#include "db/odbc_link.h"
#include "db/result_column_kind.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

bool setsNoCount(const QString &sql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*SET\\s+NOCOUNT\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return head.match(sql).hasMatch();
}

} // namespace

DbQuery::DbQuery() = default;

DbQuery::~DbQuery() = default;

void DbQuery::SetConnection(std::shared_ptr<DbConnection> connection)
{
    connection_ = std::move(connection);
}

template <class Work> bool DbQuery::linked(Work work) const
{
    return connection_ && connection_->onLink(work);
}

bool DbQuery::OpenQuery(const QString &sql)
{
    CloseQuery();
    return linked([&](DbLink &link) { return open(link, sql); });
}

bool DbQuery::open(DbLink &link, const QString &sql)
{
    if (connection_->faultInjected(DbOperation::OpenQuery, sql))
        return false;
    if (std::optional<Ahead> kept = takeAhead(sql)) {
        // The server did not answer the batch in time: asked again, it would keep the inspector
        // waiting as long once more.
        if (kept->timedOut)
            return false;
        if (kept->rows) {
            rows_ = std::move(*kept->rows);
            return true;
        }
    }
    std::optional<QSqlQuery> ran = run(link, sql);
    if (!ran)
        return false;
    link.noteRowCounts(sql);
    std::optional<Rows> rows = readRows(link, *ran);
    if (!rows)
        return false;
    rows_ = std::move(*rows);
    return true;
}

bool DbQuery::ReadAhead(const QStringList &selects)
{
    return linked([&](DbLink &link) { return readAhead(link, selects); });
}

bool DbQuery::readAhead(DbLink &link, const QStringList &selects)
{
    // Already on their way: the handler that sent them is still taking them.
    if (ahead_.size() >= size_t(selects.size())
        && std::equal(selects.begin(), selects.end(), ahead_.begin(),
                      [](const QString &sql, const Ahead &kept) { return sql == kept.sql; }))
        return false;
    ahead_.clear();
    if (selects.size() < 2 || link.backend() == DbBackend::Sqlite)
        return false;
    std::vector<std::optional<Rows>> results = runSelects(link, selects);
    for (qsizetype i = 0; i < selects.size(); ++i)
        ahead_.push_back(Ahead{selects[i], std::move(results[i]), !results[i] && timedOut_});
    return true;
}

void DbQuery::DropReadAhead()
{
    ahead_.clear();
}

std::optional<DbQuery::Ahead> DbQuery::takeAhead(const QString &sql)
{
    if (ahead_.empty())
        return std::nullopt;
    if (ahead_.front().sql != sql) {
        ahead_.clear();
        return std::nullopt;
    }
    Ahead kept = std::move(ahead_.front());
    ahead_.pop_front();
    return kept;
}

std::vector<std::optional<DbQuery::Rows>> DbQuery::runSelects(DbLink &link, const QStringList &selects) const
{
    std::vector<std::optional<Rows>> results(selects.size());
    // With the row counts off (a statement of the station, or the server's options for every
    // login), a SELECT's DONE carries no count, and FreeTDS does not take it for the end of its
    // result set: a result without rows is passed over, the next SELECT's rows taken for its own,
    // and a failure of the next is reported as a failure of this one. The counts are turned on in
    // the same batch.
    const QString countsOn = QStringLiteral("SET NOCOUNT OFF");
    std::optional<QSqlQuery> ran = run(link, selects, countsOn);
    if (!ran)
        return results;
    link.noteRowCounts(countsOn);
    for (const QString &sql : selects)
        link.noteRowCounts(sql);
    // One result per SELECT, in order. A SELECT that fails as it runs ends its result with its
    // error, and the server goes on with the next one; the driver reports it as the step to that
    // result failing, so the results after it are not read.
    for (qsizetype i = 0; i < selects.size(); ++i) {
        if (i > 0 && !ran->nextResult()) {
            if (ran->lastError().isValid()) {
                timedOut_ = odbcTimedOut(*ran);
                link.noteFailure();
            }
            break;
        }
        results[i] = readRows(link, *ran);
        if (!results[i])
            break;
    }
    // Read to the batch's end: a batch closed with results unread is cancelled, a round trip.
    while (ran->nextResult()) {
    }
    return results;
}

std::optional<DbQuery::Rows> DbQuery::readRows(DbLink &link, QSqlQuery &query) const
{
    Rows rows;
    if (!query.isSelect())
        return rows;
    const QSqlRecord record = query.record();
    const int columns = record.count();
    // The embedded file keeps weights as plain numbers; the mill's server sends decimals with two
    // places, and the station shows what it would show at the mill.
    std::vector<bool> weight(columns, false);
    if (link.backend() == DbBackend::Sqlite) {
        for (int i = 0; i < columns; ++i)
            weight[i] = resultColumnKind(record.field(i).tableName(), record.fieldName(i))
                        == production::ColumnKind::Weight;
    }
    while (query.next()) {
        std::vector<Cell> row(columns);
        for (int i = 0; i < columns; ++i) {
            const QVariant value = query.value(i);
            row[i] = Cell{weight[i] ? weightText(value) : columnText(value), value.isNull()};
        }
        rows.push_back(std::move(row));
    }
    // A read that breaks off halfway is a failed query, not a short result.
    if (query.lastError().isValid()) {
        link.noteFailure();
        return std::nullopt;
    }
    return rows;
}

bool DbQuery::IsEof() const
{
    return current_ < 0 || current_ >= static_cast<int>(rows_.size());
}

QString DbQuery::ColumnText(int index) const
{
    if (IsEof())
        return QString();
    const std::vector<Cell> &row = rows_[current_];
    if (index < 0 || index >= static_cast<int>(row.size()) || row[index].isNull)
        return QString();
    return row[index].text;
}

void DbQuery::MoveFirst()
{
    current_ = 0;
}

void DbQuery::MoveNext()
{
    if (!IsEof())
        ++current_;
}

int DbQuery::RecordCount() const
{
    return static_cast<int>(rows_.size());
}

void DbQuery::CloseQuery()
{
    rows_.clear();
    current_ = 0;
}

bool DbQuery::ExecuteStatement(const QString &sql)
{
    // What was read ahead was read before this statement: it may no longer hold.
    ahead_.clear();
    rowsAffected_ = -1;
    return linked([&](DbLink &link) { return execute(link, sql); });
}

bool DbQuery::execute(DbLink &link, const QString &sql)
{
    if (connection_->faultInjected(DbOperation::ExecuteStatement, sql))
        return false;
    // Its count is read: counts turned off by an earlier statement come back on first, unless
    // the statement sets NOCOUNT itself.
    if (!setsNoCount(sql) && link.ready(!background_))
        link.restoreRowCounts();
    std::optional<QSqlQuery> ran = run(link, sql);
    if (!ran)
        return false;
    rowsAffected_ = ran->numRowsAffected();
    ran.reset();
    link.noteRowCounts(sql);
    return true;
}

bool DbQuery::ExecuteCounted(const QString &sql)
{
    // What was read ahead was read before this statement: it may no longer hold.
    ahead_.clear();
    rowsAffected_ = -1;
    return linked([&](DbLink &link) {
        // Only a SQL Server link can be lost and come back: no backend means one about to log in.
        return link.backend() == DbBackend::Sqlite ? execute(link, sql) : executeCounted(link, sql);
    });
}

bool DbQuery::executeCounted(DbLink &link, const QString &sql)
{
    if (connection_->faultInjected(DbOperation::ExecuteStatement, sql))
        return false;
    // @@ROWCOUNT holds under SET NOCOUNT ON too: the counts need not be turned back on first.
    std::optional<QSqlQuery> ran = run(link, sql + QStringLiteral("\r\nSELECT @@ROWCOUNT"));
    if (!ran)
        return false;
    // The statement's own result (a count, or none under NOCOUNT) and any trigger's come first;
    // the count read back is the one result with a column.
    bool read = false;
    do {
        if (ran->isSelect()) {
            read = ran->next();
            if (read)
                rowsAffected_ = ran->value(0).toInt();
            break;
        }
    } while (ran->nextResult());
    // Read to the batch's end: a statement closed with results still unread is cancelled, and
    // the cancel (an ATTENTION and its answer) is a round trip of its own.
    while (ran->next()) {
    }
    while (ran->nextResult()) {
    }
    ran.reset();
    link.noteRowCounts(sql);
    return read;
}

int DbQuery::RowsAffected() const
{
    return rowsAffected_;
}

std::optional<QSqlQuery> DbQuery::run(DbLink &link, const QString &sql) const
{
    return run(link, QStringList{sql});
}

std::optional<QSqlQuery> DbQuery::run(DbLink &link, const QStringList &statements, const QString &lead) const
{
    for (const QString &sql : statements)
        link.notifyStatement(sql);
    if (!link.ready(!background_))
        return std::nullopt;
    QStringList adapted;
    if (!lead.isEmpty())
        adapted << lead;
    for (const QString &sql : statements) {
        adapted << link.adapt(sql);
        if (adapted.last().trimmed().isEmpty())
            return std::nullopt;
    }
    timedOut_ = false;
    QSqlQuery query(link.database());
    // Forward-only goes out as a plain batch; a scrollable query would make FreeTDS open a
    // server cursor and fetch a row a round trip.
    query.setForwardOnly(true);
    if (!query.exec(link.batchText(adapted.join(QStringLiteral("\r\n"))))) {
        timedOut_ = odbcTimedOut(query);
        link.noteFailure();
        // A statement may have turned the counts off and then failed: the next one must still be
        // read as it would be after a success.
        for (const QString &sql : statements)
            link.noteRowCounts(sql);
        return std::nullopt;
    }
    return query;
}

bool DbQuery::BeginTransaction()
{
    ahead_.clear();
    return linked([](DbLink &link) { return link.beginTransaction(); });
}

bool DbQuery::CommitTransaction()
{
    if (connection_ && connection_->faultInjected(DbOperation::CommitTransaction, QString()))
        return false;  // as a commit the database refuses: the transaction stays open
    return linked([](DbLink &link) { return link.commitTransaction(); });
}

bool DbQuery::CommitOutcomeUnknown() const
{
    return linked([](DbLink &link) { return link.commitOutcomeUnknown(); });
}

bool DbQuery::RollbackTransaction()
{
    return linked([](DbLink &link) { return link.rollbackTransaction(); });
}
