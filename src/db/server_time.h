#pragma once

#include <QString>
#include <memory>

class DbConnection;
class DbConnector;
class MessageBoxes;
class ProgramEnd;

// The database server's current date and time as text, through a query object of its own;
// "" when the query fails or has no row. A missing connector is a run-time error: the
// "자료 관리" message, then the end of the program.
QString GetServerTime(const DbConnector *connector, MessageBoxes &messages, ProgramEnd &programEnd);

// The server's date and time over the given connection; "" when the statement fails or has no
// row. mayLogIn lets a lost SQL Server link log in again first: only off the screen's thread.
QString ReadServerTime(const std::shared_ptr<DbConnection> &connection, bool mayLogIn);
