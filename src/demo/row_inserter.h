#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlDatabase;

// Inserts rows into one table through one prepared statement, which is what makes loading
// a million rows fast. The first failure is kept in error().
class RowInserter {
public:
    RowInserter(QSqlDatabase &db, const char *table, const QStringList &columns);

    // values in the order of the columns; a null QVariant stores NULL.
    bool insert(const QVariantList &values);
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }

private:
    QSqlQuery query_;
    QString table_;
    QString error_;
};
