#pragma once

#include <QString>
#include <memory>
#include <optional>

class DbConnection;
class DbConnector;

// The database server's current date and time as text, through a query object of its own;
// "" when the query fails or has no row. Nothing without a connector: a run-time error, which
// the caller reports as it reports its own.
std::optional<QString> GetServerTime(const DbConnector *connector);

// The server's date and time over the given connection; "" when the statement fails or has no
// row. mayLogIn lets a lost SQL Server link log in again first: only off the screen's thread.
QString ReadServerTime(const std::shared_ptr<DbConnection> &connection, bool mayLogIn);
