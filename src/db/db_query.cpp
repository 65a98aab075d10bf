#include "db/db_query.h"

#include "db/column_text.h"
#include "db/db_connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

DbQuery::DbQuery() = default;

DbQuery::~DbQuery() = default;

void DbQuery::SetConnection(std::shared_ptr<DbConnection> connection)
{
    connection_ = std::move(connection);
}

bool DbQuery::OpenQuery(const QString &sql, int /*cursorType*/, int /*lockType*/)
{
    CloseQuery();
    if (connection_ && connection_->faultInjected(DbOperation::OpenQuery, sql))
        return false;
    std::optional<QSqlQuery> ran = run(sql);
    if (!ran)
        return false;
    QSqlQuery &query = *ran;
    if (!query.isSelect())
        return true;

    const int columns = query.record().count();
    while (query.next()) {
        std::vector<Cell> row(columns);
        for (int i = 0; i < columns; ++i) {
            const QVariant value = query.value(i);
            row[i] = Cell{columnText(value), value.isNull()};
        }
        rows_.push_back(std::move(row));
    }
    // A read that breaks off halfway is a failed query, not a short result.
    if (query.lastError().isValid()) {
        CloseQuery();
        return false;
    }
    return true;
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
    rowsAffected_ = -1;
    if (connection_ && connection_->faultInjected(DbOperation::ExecuteStatement, sql))
        return false;
    std::optional<QSqlQuery> ran = run(sql);
    if (!ran)
        return false;
    rowsAffected_ = ran->numRowsAffected();
    return true;
}

int DbQuery::RowsAffected() const
{
    return rowsAffected_;
}

std::optional<QSqlQuery> DbQuery::run(const QString &sql) const
{
    if (!connection_)
        return std::nullopt;
    connection_->notifyStatement(sql);
    const QString adapted = connection_->adapt(sql);
    if (!connection_->isOpen() || adapted.trimmed().isEmpty())
        return std::nullopt;
    QSqlQuery query(connection_->database());
    query.setForwardOnly(true);
    if (!query.exec(adapted))
        return std::nullopt;
    return query;
}

bool DbQuery::BeginTransaction()
{
    return connection_ && connection_->beginTransaction();
}

bool DbQuery::CommitTransaction()
{
    if (connection_ && connection_->faultInjected(DbOperation::CommitTransaction, QString()))
        return false;  // as a commit the database refuses: the transaction stays open
    return connection_ && connection_->commitTransaction();
}

bool DbQuery::RollbackTransaction()
{
    return connection_ && connection_->rollbackTransaction();
}
